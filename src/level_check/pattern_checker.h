#pragma once
// The pattern checker: every pattern of a world, entered at every speed band
// it can meet (the distance bands of the speed table, with and without the
// slow-down), can be crossed by some sequence of taps.
//
// A crossing is a headless run of the real components on a LevelRig: the
// pattern is entered on flat ground at the band's distance, and it is crossed
// when its end has passed the runner and the runner is still alive a second
// later. The taps are searched: first the bot plays it; if the bot does not
// get across, a best-first search over tap frames takes over, each candidate
// run from the start: from the plan that lasted longest it tries one more tap
// at each of the frames before the failure (and, in case the last tap was the
// fault, that tap moved), until a plan crosses or the budget of runs is spent.

#include <cstdint>
#include <string>
#include <vector>

#include "level_check/level_rig.h"

namespace game::level_check {

struct SpeedBand {
    int distance = 0;       // where the band begins (metres)
    bool slowDown = false;
    float speed = 0.0f;     // the tiles' speed there
    std::string name() const;  // "451 m (9.5 m/s)", "451 m with slow-down (8.5 m/s)"
};

// Every band of the speed table, normal and slowed down.
std::vector<SpeedBand> speedBands();

struct CrossingRun {
    bool crossed = false;
    bool died = false;
    std::uint64_t endFrame = 0;  // the frame it died or was judged at
    std::string failure;         // "fell 12.5 m into the pattern", "hit by a bear 20.1 m into the pattern"
    std::vector<int> taps;       // the frames it tapped in
};

struct CrossingVerdict {
    bool crossed = false;
    std::string by;              // "bot" or "search"
    std::vector<int> taps;
    int runs = 0;                // simulated runs it took
    std::string failure;         // of the run that lasted longest, when nothing crossed
};

class PatternChecker {
public:
    explicit PatternChecker(LevelRig& rig) : rig_(rig) {}

    // Budget: simulated runs at most, the bot's included.
    CrossingVerdict check(const LoadedPattern& pattern, const SpeedBand& band, int budget = 120);

    // One run with fixed taps (frames from the start), or played by the bot.
    CrossingRun runWithTaps(const LoadedPattern& pattern, const SpeedBand& band, const std::vector<int>& taps);
    CrossingRun runWithBot(const LoadedPattern& pattern, const SpeedBand& band);

private:
    CrossingRun run(const LoadedPattern& pattern, const SpeedBand& band, const std::vector<int>* taps);

    LevelRig& rig_;
};

}  // namespace game::level_check
