#pragma once
// What the bot sees of a run: the runner's state, the surfaces it can stand on
// and the hazards that can hurt it, each as a box with the motion the bot
// expects of it. Read from the scene each frame by BotEyes (bot_eyes.h); the
// planner (bot_planner.h) works on this alone, so it can be tested on made-up
// views.

#include <vector>

#include "platform/core/vec.h"

namespace game::bot {

struct BotBox {
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    BotBox moved(platform::Vec2 by) const { return {left + by.x, right + by.x, bottom + by.y, top + by.y}; }
    bool overlaps(const BotBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// How a thing moves over the next moments: at `velocity`, until its left edge
// reaches `changeAtX` (an activation zone) where `velocityAfter` and
// `accelerationAfter` take over. A surface may also change when the runner
// stands on it (a land piece keeps pace, a log sinks, a mushroom rises).
struct BotMotion {
    platform::Vec2 velocity;
    platform::Vec2 acceleration;  // a thrown thing falls
    bool changes = false;
    float changeAtX = 0.0f;
    platform::Vec2 velocityAfter;
    platform::Vec2 accelerationAfter;
    bool changesWhenStoodOn = false;
    platform::Vec2 velocityWhenStoodOn;
};

struct BotThing {
    BotBox box;
    BotMotion motion;
};

struct BotView {
    platform::Vec2 runner;        // the runner's centre
    float verticalSpeed = 0.0f;
    bool canJump = false;         // move_sc's isGrounded
    int jumpCount = 0;            // 0, or 1 after the first jump in the air
    bool invulnerable = false;    // super power, the rhino, just continued: hazards pass harmlessly
    float gravity = -25.7f;       // m/s², the runner's (gravity times its scale)
    float jumpSpeed = 11.56f;     // m/s the jump control gives (impulse / mass)
    float deathHeight = -6.5f;    // the runner's centre below this: fallen for good
    std::vector<BotThing> surfaces;
    std::vector<BotThing> hazards;
};

}  // namespace game::bot
