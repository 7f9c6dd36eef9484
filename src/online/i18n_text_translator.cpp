/*
 * Decides the font and then the words of a translated text. One function derives the font from the
 * stored language choice, and both the component and the callback for screen files ask it, so the
 * two agree. The component settles the font first and the table's words last, and a step with
 * nothing to apply leaves the text alone.
 */
#include "online/i18n_text_translator.h"

#include "online/i18n.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text.h"
#include "progress/keys.h"

namespace game::online {
namespace {

// "chossenLang" of Arabic: its position (1) plus one.
constexpr int arabicChosen = 2;
constexpr std::string_view isoCodeId = "ISOCode";

}  // namespace

std::optional<std::string> languageFont(const platform::PrefsStore& store, std::string_view id,
                                        std::string_view arabicFont) {
    // A stored 0, which the dropdown takes as no choice made, keeps the text's own font too.
    if (id == isoCodeId || store.getInt(progress::key::chossenLang) != arabicChosen) return std::nullopt;
    return std::string(arabicFont);
}

std::string arabicFontLike(std::string_view font) {
    // The match minds upper and lower case: "SemiBold" counts as bold, "semibold" does not.
    return font.find("Bold") != std::string_view::npos ? "NotoSansArabic-Bold" : "NotoSansArabic-Regular";
}

std::function<void(platform::ui::Text&, std::string_view)> screenTextFonts(const platform::PrefsStore* store) {
    if (store == nullptr) return {};
    // Only the pointer is captured, so the store must outlive the returned function.
    return [store](platform::ui::Text& text, std::string_view id) {
        if (std::optional<std::string> font = languageFont(*store, id, arabicFontLike(text.font())))
            text.setFont(std::move(*font));
    };
}

void I18nTextTranslator::start() {
    auto* text = gameObject().getComponent<platform::ui::Text>();
    I18n* i18n = engine().service<I18n>();
    if (text == nullptr || i18n == nullptr) {
        platform::log::error("I18nTextTranslator on \"" + gameObject().name() + "\": " +
                             (text == nullptr ? "no text on its object" : "no language service"));
        return;
    }
    if (TextId == isoCodeId) {
        text->setText(i18n->GetLanguage());
    } else if (const auto* store = engine().service<platform::PrefsStore>()) {
        if (std::optional<std::string> font = languageFont(*store, TextId, myNewFont)) text->setFont(std::move(*font));
    }
    const platform::ui::TextTable* table = i18n->LoadLanguage();
    if (table == nullptr) return;
    if (const std::string* entry = table->find(TextId)) text->setText(*entry);
}

}  // namespace game::online
