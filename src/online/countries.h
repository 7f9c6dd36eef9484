#pragma once
// The creation panel's country list: every country's name with its flag.

#include "platform/render/sprite_library.h"
#include "platform/ui/dropdown.h"

namespace game::online {

// Replaces the dropdown's options with the countries, each with its flag from
// `sprites` (none when `sprites` is null), and shows the first.
void fillCountries(platform::ui::Dropdown& dropdown, platform::render::SpriteLibrary* sprites);

}  // namespace game::online
