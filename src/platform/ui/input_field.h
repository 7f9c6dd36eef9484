#pragma once
// A text input: the player types into it once it has the focus (pressed, or
// activated by the game); its text is shown through a Text (masked for
// passwords), with a placeholder while it is empty and a caret while focused.
//
// onValueChanged fires on every change of the text, whoever makes it: typing,
// the game, or a listener of onValueChanged itself. A listener that changes the
// text (a live filter) therefore hears the event once more, with the new text,
// and so on until the text stops changing. A listener that never lets it settle
// is stopped after maxChangeRounds rounds with a logged error, keeping the last
// text, instead of hanging the game.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

class InputField : public Selectable {
public:
    enum class ContentType { standard, password };
    enum class LineType { singleLine, multiLine };

    static constexpr int maxChangeRounds = 64;

    Ref<Text> textComponent;
    Ref<GameObject> placeholder;
    ContentType contentType = ContentType::standard;
    LineType lineType = LineType::singleLine;
    // Most characters the text may hold; 0: no limit.
    std::size_t characterLimit = 0;

    UiEvent<const std::string&> onValueChanged;
    // The field lost the focus (or the player pressed enter in a one-line field).
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit, one line unless multi-line) and reports the change.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    // Where typing goes, in characters from the start.
    std::size_t caretPosition() const { return caret_; }
    void setCaretPosition(std::size_t position);

    void activateInputField() { select(); }
    void deactivateInputField();

    // Keyboard input while focused (the UI system calls these).
    void insertText(std::string_view utf8);
    void editKey(EditKey key);

    // Change events sent so far (tests read it).
    std::uint64_t changeEventCount() const { return changeEvents_; }

    void focusChanged(bool focused) override;
    void drawOverlay(UiPainter& painter) override;
    void start() override { refreshLabel(); }
    void update() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "InputField"; }

private:
    std::string fitted(std::string text) const;
    void changeTo(std::string text, bool notify);
    void refreshLabel();
    std::string shownText() const;

    std::string text_;
    std::size_t caret_ = 0;
    bool notifying_ = false;
    bool changedWhileNotifying_ = false;
    std::uint64_t changeEvents_ = 0;
};

}  // namespace platform::ui
