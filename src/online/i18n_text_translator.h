#pragma once
// A translated text of the interface: when created, it shows the entry of its
// identifier in the current language's table (I18n), switching to the Arabic
// font while Arabic is the chosen language. The identifier "ISOCode" shows the
// device's language code, unless the table has an entry of that name. An
// identifier with no entry keeps the text the scene gave it.
//
// Needs a Text on its own object and the I18n service of the engine.
//
// The screen files' texts follow the same font rule as they are built
// (screenTextFonts below), so a screen written as a file and one built with
// this component look the same in Arabic.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/font_library.h"

namespace platform {
class PrefsStore;
}
namespace platform::ui {
class Text;
}

namespace game::online {

class I18nTextTranslator final : public platform::Component {
public:
    std::string TextId;
    // The font that Arabic is drawn in.
    std::string myNewFont = "NotoSansArabic-Regular";

    void start() override;
    std::string typeName() const override { return "I18nTextTranslator"; }
};

// The font a translated text with identifier `id` switches to now: `arabicFont`
// while Arabic is the chosen language ("chossenLang" 2), except for "ISOCode";
// nullopt keeps the text's own (every other language, Persian and Hindi too).
std::optional<std::string> languageFont(const platform::PrefsStore& store, std::string_view id,
                                        std::string_view arabicFont);

// The Arabic face of `font`'s weight: a bold style stays bold in Arabic.
std::string arabicFontLike(std::string_view font);

// The rule for the texts of a screen file (scene_file::BuildContext::translatedText):
// in Arabic each takes the Arabic face of its style's weight. Without a store
// the texts keep their fonts.
std::function<void(platform::ui::Text&, std::string_view)> screenTextFonts(const platform::PrefsStore* store);

}  // namespace game::online
