#pragma once
// The country list of the account creation panel: 253 names in the order the
// dropdown shows them, each with its flag. The name is a country's whole
// identity: it travels to the server as typed here and comes back in every
// leaderboard row, where the same name finds the same flag again.
//
// Flags are Debian's public-domain set (iso-flags-svg, 4:3) where it has the
// country, and the game's own drawings (assets/sprites/countries/) where it
// has none (England, Northern Ireland, Kosovo). A name finds its flag only
// through the table below, never as a file name: a leaderboard row's country
// is text from the network.

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/sprite.h"

namespace platform::render {
class SpriteLibrary;
}
namespace platform::ui {
class Dropdown;
}

namespace game::online {

inline constexpr std::size_t countryCount = 253;

// Where Debian's flags are.
inline constexpr std::string_view debianFlagFolder = "/usr/share/iso-flags-svg/country-4x3";

// The names in the dropdown's order, "Afghanistan" first.
const std::array<std::string_view, countryCount>& countryNames();

// The flag file of a country name: absolute for Debian's flags, relative to
// the assets folder for the game's own. Nothing for a name not in the list
// (compared exactly: case, accents and apostrophes count).
std::optional<std::filesystem::path> flagFile(std::string_view name);

// Every name with its flag file, for the resource rule "countries/<name>".
std::map<std::string, std::filesystem::path, std::less<>> flagTable();

// The flag of a country name, loaded once per sprite library and rasterised
// later at the size it is drawn. Empty for a name not in the list or a flag
// that cannot be read (logged once); `sprites` null gives nothing.
platform::render::SpriteRef flagPicture(std::string_view name, platform::render::SpriteLibrary* sprites);

// The creation panel's country list: every option removed, the 253 names
// appended in order with their flags, the value set to the first one
// ("Afghanistan"), the dropdown focused and its caption refreshed.
void fillCountries(platform::ui::Dropdown& dropdown, platform::render::SpriteLibrary* sprites);

}  // namespace game::online
