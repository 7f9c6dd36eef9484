#pragma once
// `dropdown`: the main page's language chooser. Its dropdown lists the 17
// languages in the order of `languages` (i18n.h); the option texts come with
// the scene. The dropdown's value-changed event is bound to HandleInputData.
//
// When created it puts the dropdown at the stored choice, or at the device's
// language ("theLang") when none was made; that first change only stores the
// choice and sets the label. A choice the player makes stores it and loads the
// main page again, so every text is created anew in the new language.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"

namespace game::online {

class dropdown final : public platform::Component {
public:
    platform::Ref<platform::ui::Dropdown> languageDropdown;
    platform::Ref<platform::ui::Text> dropValue;
    // True only while start() sets the dropdown's first position.
    bool firstLoad = false;

    void start() override;
    // `position` of the chosen language; outside 0 to 16 nothing happens.
    void HandleInputData(int position);

    std::string typeName() const override { return "dropdown"; }
};

}  // namespace game::online
