#include "online/countries.h"

#include <array>
#include <string_view>

namespace game::online {

// A few names in the list's order, without their flags: the full list with its
// pictures replaces these.
void fillCountries(platform::ui::Dropdown& dropdown, platform::render::SpriteLibrary* /*sprites*/) {
    static constexpr std::array<std::string_view, 4> names = {"Afghanistan", "\u00C5land Islands", "Albania",
                                                              "C\u00F4te d'Ivoire"};
    dropdown.clearOptions();
    for (std::string_view name : names) dropdown.addOption({std::string(name), nullptr});
    dropdown.setValueWithoutNotify(0);
    dropdown.refreshShownValue();
}

}  // namespace game::online
