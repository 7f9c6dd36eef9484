#pragma once
// The runner's body in every run scene, and the height of the level's ground:
// the numbers the tile patterns are built for and that the pattern checker
// proves them crossable with. The run scenes build "player" from these (mass,
// gravity, capsule, the "groundCheck" sensor), so a change here is a change of
// every jump in the game: run the pattern checker after it.
//
// With the jump control's impulse of 18.5 a jump starts at 18.5 / mass =
// 11.56 m/s, rises 2.6 m in 0.45 s and is back on the ground after 0.9 s; the
// double jump adds another 2.6 m from wherever the second tap comes.

#include "platform/core/vec.h"

namespace game::levels {

struct RunnerBody {
    static constexpr float mass = 1.6f;
    static constexpr float gravityScale = 2.62f;
    // The capsule, and the ground sensor's box below its back half (a solid box:
    // the runner stands on it, and its collisions are the landings).
    static constexpr platform::Vec2 capsuleSize{1.241028f, 1.034666f};
    static constexpr platform::Vec2 sensorSize{0.4f, 0.2f};
    static constexpr platform::Vec2 sensorOffset{-0.4336464f, -0.7438498f};
    // How far the runner's centre stands above the surface it stands on (the
    // sensor's bottom edge).
    static constexpr float standingHeight = -(sensorOffset.y - sensorSize.y / 2.0f);
};

// The world height of the top of the level's ordinary ground. The tile stream
// places patterns at y = 5.281113, so in a pattern the top is at
// groundTop - 5.281113.
inline constexpr float groundTop = -3.0f;
// Where the runner stands: a little right of the push-back line (-1.88), on the ground.
inline constexpr platform::Vec2 runnerStart{-1.5f, groundTop + RunnerBody::standingHeight};

}  // namespace game::levels
