#pragma once
// The tags of the hazards that can hurt the player, and the sorting order that
// makes one lethal: a hazard hurts only while its sprite is drawn at order 3
// (the running cave man switches to it when it starts; a hazard without a
// sprite renderer reports 0 and never hurts).

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 8> hazardTags = {"bear", "caveMan", "banana", "elephant",
                                                               "eagle", "bat",     "rock",   "fireBall"};
inline constexpr int lethalSortingOrder = 3;

constexpr bool isHazardTag(std::string_view tag) {
    for (std::string_view hazard : hazardTags)
        if (tag == hazard) return true;
    return false;
}

}  // namespace game
