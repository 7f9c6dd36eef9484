#pragma once
// A translated text of the interface: when created, it shows the entry of its
// identifier in the current language's table (I18n), switching to the Arabic
// font while Arabic is the chosen language. The identifier "ISOCode" shows the
// device's language code, unless the table has an entry of that name. An
// identifier with no entry keeps the text the scene gave it.
//
// Needs a Text on its own object and the I18n service of the engine.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/font_library.h"

namespace game::online {

class I18nTextTranslator final : public platform::Component {
public:
    std::string TextId;
    // The font that Arabic is drawn in.
    std::string myNewFont = "NotoSansArabic-Regular";

    void start() override;
    std::string typeName() const override { return "I18nTextTranslator"; }
};

}  // namespace game::online
