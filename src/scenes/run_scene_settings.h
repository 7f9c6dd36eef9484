#pragma once
// The numbers every run scene ("mainJungle", "beach", "cave", "pharaoh", "ice")
// is built with: the player's body and where it stands (the tile patterns'
// numbers), the camera, the interim floor and the sorting orders.
//
// World units are metres; the camera shows 10 m from top to bottom (108
// reference pixels to the metre) and stands at the origin, where the camera
// shake puts it back.

#include "platform/core/vec.h"
#include "world/levels/runner_body.h"

namespace scenes::run_scene {

// ---- The player's body -------------------------------------------------------

// The numbers the tile patterns are built and checked for (mass, gravity, the
// capsule, the "groundCheck" box the player stands on, the ground's height):
// world/levels/runner_body.h.
using Body = game::levels::RunnerBody;

// The capsule lies horizontally: the run's capsule and the rhino's (4 x 3) are
// both wider than tall, and a standing capsule wider than tall is a circle as
// wide. Its bottom is then 0.52 m below the player's centre (1.5 m on the
// rhino), above the sensor box the player stands on (0.84 m, and 1.76 m on
// the rhino).
inline constexpr platform::Vec2 playerStart = game::levels::runnerStart;

// ---- The interim floor -------------------------------------------------------

// Until a world has its own tile patterns, its run stands on one static floor
// at the level's ground height, with the death zone below it.
inline constexpr float floorTop = game::levels::groundTop;
inline constexpr float deathZoneY = -7.5f;
// A standing runner's feet are drawn 0.56 m below its centre, and its centre
// stands 0.84 m above the ground it touches: the floor's picture (like the
// forest's grass) rises that much above the floor's top edge.
inline constexpr float runnerFeetBelowCentre = 0.56f;
inline constexpr float floorPictureLift = Body::standingHeight - runnerFeetBelowCentre;
inline constexpr float surfaceY = floorTop + floorPictureLift;

// ---- Camera ------------------------------------------------------------------

inline constexpr float cameraSize = 5.0f;  // half the picture's height in metres
inline constexpr float cameraZ = -10.0f;

// ---- Sorting orders of the world's sprites ---------------------------------

// Hazards are lethal at sorting order 3 (the run's rule); the rest is drawn
// around them.
inline constexpr int floorOrder = 1;
inline constexpr int pickUpOrder = 4;
inline constexpr int effectBehindOrder = 8;
inline constexpr int playerOrder = 10;
inline constexpr int riderOrder = 11;
inline constexpr int effectFrontOrder = 12;

}  // namespace scenes::run_scene
