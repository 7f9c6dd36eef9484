#pragma once
// The four runners (characters), in the order of "selectedCharacter": the
// run's animation controller and pictures, the unlock keys, the price and the
// buttons that choose each one are read from this one table.
//
//   runner  name        controller     price
//   0       squirrel    "Animation/0"  free
//   1       chipmunk    "Animation/1"  1000
//   2       fox         "Animation/2"  2000
//   3       raccoon     "Animation/5"  4000
//
// The fourth controller is "Animation/5": the game's animation sets were
// numbered before some were dropped, and the stored choice is the runner's
// place here, not the controller's number.

#include <array>
#include <string_view>

#include "progress/world_table.h"

namespace progress {

struct RunnerEntry {
    int index;                     // its place in the table, the value of "selectedCharacter"
    std::string_view name;         // the runner's own name: "squirrel"
    std::string_view animation;    // the run's animation controller: "Animation/0"
    std::string_view spriteFolder; // its pictures, below assets/sprites/: "characters/squirrel"
    UnlockKeys unlock;             // empty for the squirrel, which is always open
    std::string_view serverField;  // the account record's field of the unlock: "character1"
    int price;                     // in points; 0 for the squirrel
    std::string_view titleText;    // text identifier of the runner's name
    std::string_view hubOfferOperation;  // the character selector's offer: "showBuyPanel3"; empty for the squirrel
};

inline constexpr std::array<RunnerEntry, 4> runners{{
    {0, "squirrel", "Animation/0", "characters/squirrel", {"", ""}, "", 0, "runnerSquirrel", ""},
    {1, "chipmunk", "Animation/1", "characters/chipmunk", {"character1", "character1online"}, "character1", 1000, "runnerChipmunk", "showBuyPanel3"},
    {2, "fox", "Animation/2", "characters/fox", {"character2", "character2online"}, "character2", 2000, "runnerFox", "showBuyPanel4"},
    {3, "raccoon", "Animation/5", "characters/raccoon", {"character3", "character3online"}, "character3", 4000, "runnerRaccoon", "showBuyPanel5"},
}};

inline constexpr int runnerCount = static_cast<int>(runners.size());

// The runner at `index`, or nullptr outside 0..3.
constexpr const RunnerEntry* runnerAt(int index) {
    return index >= 0 && index < runnerCount ? &runners[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace progress
