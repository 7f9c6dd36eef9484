/*
 * Keeps an editable text and a caret counted in code points, and turns typing, edit keys and calls
 * from the game into changes of both. Edits decode the text, alter it and pass it to setText;
 * changeTo then fits and stores it, refreshes the label and only after that tells the listeners.
 * Each update refreshes the label again, so a change of label or content type shows without a
 * change of text.
 */
#include "platform/ui/input_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/text_utf8.h"

namespace platform::ui {
namespace {

bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

}  // namespace

std::string InputField::fitted(std::string text) const {
    // Re-encoding also replaces broken UTF-8 from outside (a pasted or scripted text).
    std::u32string chars = decodeUtf8(text);
    // Line breaks go before the cut so that they use up none of the limit: "ab\ncd" with a limit
    // of 4 becomes "abcd", not "abc".
    if (lineType == LineType::singleLine) std::erase_if(chars, isLineBreak);
    if (characterLimit > 0 && chars.size() > characterLimit) chars.resize(characterLimit);
    return encodeUtf8(chars);
}

void InputField::setText(std::string text) { changeTo(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { changeTo(std::move(text), false); }

void InputField::changeTo(std::string text, bool notify) {
    text = fitted(std::move(text));
    // Compared after fitting, so a text that is cut back to the present one sends no event.
    if (text == text_) return;
    text_ = std::move(text);
    caret_ = std::min(caret_, codePointCount(text_));
    refreshLabel();
    // A silent change made by a listener ends here as well and asks for no further round.
    if (!notify) return;
    if (notifying_) {
        // A listener changed the text: the running notification sends it round again.
        changedWhileNotifying_ = true;
        return;
    }
    notifying_ = true;
    int rounds = 0;
    do {
        changedWhileNotifying_ = false;
        // Listeners get a copy because one of them may replace text_ while the others still hold
        // the reference.
        const std::string current = text_;
        ++changeEvents_;
        onValueChanged.invoke(current);
        ++rounds;
        if (changedWhileNotifying_ && rounds >= maxChangeRounds) {
            log::error("ui: the change handlers of input field \"" + gameObject().name() +
                       "\" keep changing its text; stopped after " + std::to_string(maxChangeRounds) + " rounds");
            break;
        }
    } while (changedWhileNotifying_);
    notifying_ = false;
    changedWhileNotifying_ = false;
}

void InputField::setCaretPosition(std::size_t position) { caret_ = std::min(position, codePointCount(text_)); }

void InputField::deactivateInputField() {
    if (isFocused()) {
        if (UiSystem* ui = uiSystem()) ui->setFocus(nullptr);
    }
}

void InputField::insertText(std::string_view utf8) {
    if (!interactable()) return;
    std::u32string chars = decodeUtf8(text_);
    std::u32string typed = decodeUtf8(utf8);
    if (lineType == LineType::singleLine) std::erase_if(typed, isLineBreak);
    if (characterLimit > 0) {
        // The text can already exceed a limit that was lowered later; the unsigned subtraction
        // would then wrap to a huge room.
        const std::size_t room = chars.size() < characterLimit ? characterLimit - chars.size() : 0;
        if (typed.size() > room) typed.resize(room);
    }
    if (typed.empty()) return;
    const std::size_t at = std::min(caret_, chars.size());
    chars.insert(at, typed);
    const std::size_t wanted = at + typed.size();
    // Set before setText so that listeners find the caret behind the typed characters, and again
    // afterwards because a listener may have shortened the text or moved the caret.
    caret_ = wanted;
    setText(encodeUtf8(chars));
    caret_ = std::min(wanted, codePointCount(text_));
}

void InputField::editKey(EditKey key) {
    std::u32string chars = decodeUtf8(text_);
    const std::size_t at = std::min(caret_, chars.size());
    switch (key) {
        case EditKey::backspace:
            if (at == 0 || !interactable()) return;
            chars.erase(at - 1, 1);
            // Moved before setText, so listeners see the caret where the erased character was. The
            // del key leaves it alone, since the characters behind it move up instead.
            caret_ = at - 1;
            setText(encodeUtf8(chars));
            return;
        case EditKey::del:
            if (at >= chars.size() || !interactable()) return;
            chars.erase(at, 1);
            setText(encodeUtf8(chars));
            return;
        case EditKey::left: caret_ = at > 0 ? at - 1 : 0; return;
        case EditKey::right: caret_ = std::min(at + 1, chars.size()); return;
        case EditKey::home: caret_ = 0; return;
        case EditKey::end: caret_ = chars.size(); return;
        case EditKey::submit:
            if (lineType == LineType::multiLine) {
                insertText("\n");
            } else {
                // No event is sent from here; onEndEdit is invoked in focusChanged, when the focus
                // goes.
                deactivateInputField();
            }
            return;
    }
}

void InputField::focusChanged(bool focused) {
    // The phone shows its keyboard while a field has the focus.
    const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (focused) {
        caret_ = codePointCount(text_);
        if (video) SDL_StartTextInput();
        return;
    }
    if (video) SDL_StopTextInput();
    onEndEdit.invoke(text_);
}

std::string InputField::shownText() const {
    // One asterisk per code point keeps caret_ valid as an index into the masked label too.
    if (contentType == ContentType::password) return std::string(codePointCount(text_), '*');
    return text_;
}

void InputField::refreshLabel() {
    if (Text* label = textComponent.get()) label->setText(shownText());
    if (GameObject* hint = placeholder.get()) {
        // This runs every frame, so setActive is called only when the state really differs.
        if (hint->activeSelf() != text_.empty()) hint->setActive(text_.empty());
    }
}

void InputField::update() {
    Selectable::update();
    refreshLabel();
}

void InputField::drawOverlay(UiPainter& painter) {
    const Text* label = textComponent.get();
    if (label == nullptr || !label->gameObject().activeInHierarchy()) return;
    // The caret blinks on the real clock, so it blinks in a paused game too.
    const double now = engine().time().realtimeAsDouble();
    // Shown for the first 0.53 seconds of each 1.06 second period.
    if (std::fmod(now, 1.06) >= 0.53) return;
    const UiFrame frame = frameOf(label->gameObject());
    const render::ScreenRect rect = frame.screenRect();
    const float scale = std::fabs(frame.scale.x);
    const float height = static_cast<float>(label->fontSize()) * 1.2f * std::fabs(frame.scale.y);
    const render::ScreenRect drawn = label->drawnRect();
    float x = rect.x;
    float y = rect.y + (rect.h - height) / 2.0f;
    // With visible text the caret follows the width of the characters before it, scaled to the
    // screen. An empty label has no drawn width, so the alignment tells where the first character
    // would appear, the left edge being the default.
    if (drawn.w > 0.0f) {
        x = drawn.x + label->prefixWidth(painter.fonts, caret_) * scale;
        y = drawn.y + (drawn.h - height) / 2.0f;
    } else if (horizontalOf(label->alignment) == HorizontalAlign::center) {
        x = rect.x + rect.w / 2.0f;
    } else if (horizontalOf(label->alignment) == HorizontalAlign::right) {
        x = rect.right();
    }
    // Three units wide at scale 1, but at scale 0.5 the 1.5 is raised to 2 so the caret stays
    // visible.
    painter.renderer.fillRect({x, y, std::max(2.0f, 3.0f * scale), height}, label->color());
}

void InputField::describe(nlohmann::json& out) const {
    // A password never leaves the field, not even into the console's dump.
    if (contentType == ContentType::password) {
        out["input"] = {{"text", shownText()}, {"password", true}};
    } else {
        out["input"] = {{"text", text_}};
    }
    out["focused"] = isFocused();
}

}  // namespace platform::ui
