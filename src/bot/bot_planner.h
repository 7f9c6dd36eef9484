#pragma once
// The bot's decision for one frame: tap the jump control now or not.
//
// It tries a small set of plans over the next 1.5 s (no tap; one tap at one
// of several moments; two taps, the second in the air) on a simple model of
// the run: the runner stays at its x and flies on the jump's parabola, lands
// on the surfaces, falls where there is none; surfaces and hazards move as
// the view says. A plan fails when the runner touches a hazard, falls below
// the level or runs into a surface's side. Of the plans that do not fail, the
// one with the widest margin wins (room to the hazards and to the edge it
// lands near, fewer taps as a tie-break); the bot taps now when that plan's
// first tap is now. When no tap is needed for the whole look-ahead, nothing
// more is tried, which keeps most frames cheap.

#include <string>
#include <vector>

#include "bot/bot_view.h"

namespace game::bot {

struct BotPlan {
    std::vector<int> taps;  // steps from now (one step: 1/30 s)
};

struct BotVerdict {
    bool tapNow = false;
    bool searched = false;  // the no-tap plan was not enough, so the others were tried
    float margin = 0.0f;    // the chosen plan's; negative: every plan fails (the least bad one is taken)
    int firstTap = -1;      // the chosen plan's first tap, in steps from now; -1: no tap
};

class BotPlanner {
public:
    static constexpr float stepSeconds = 1.0f / 30.0f;
    static constexpr int horizonSteps = 45;

    BotVerdict decide(const BotView& view) const;

    // One plan on the model: its margin (metres), or a negative number for a
    // failure (more negative: sooner). Public for the tests.
    float evaluate(const BotView& view, const BotPlan& plan) const;
};

}  // namespace game::bot
