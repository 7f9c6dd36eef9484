#pragma once
// The tags that stop a carrier for good: the end marker of its tile, its own
// stop marker, or ordinary ground. Once stopped, a carrier scrolls away with its
// tile and never starts again.

#include <string_view>

namespace game::carriers {

inline bool stopsLand(std::string_view tag) { return tag == "tileEnd" || tag == "landBack" || tag == "Ground"; }
inline bool stopsBoat(std::string_view tag) { return tag == "tileEnd" || tag == "boatBack" || tag == "Ground"; }

}  // namespace game::carriers
