#pragma once
// The numbers every run scene ("mainJungle", "beach", "cave", "pharaoh", "ice")
// is built with: the player's body, where it stands, the camera and the
// interim floor. The tile patterns and their checker cross gaps with these,
// so they live in one place.
//
// World units are metres; the camera shows 10 m from top to bottom (108
// reference pixels to the metre) and stands at the origin, where the camera
// shake puts it back.

#include "platform/core/vec.h"

namespace scenes::run_scene {

// ---- The player's body -------------------------------------------------------

// A jump's impulse of 18.5 gives 18.5 m/s; under 5 times Earth's gravity that
// climbs 3.5 m in 0.38 s, and a double jump from the top of the first stays
// inside the picture.
inline constexpr float playerMass = 1.0f;
inline constexpr float playerGravityScale = 5.0f;

// The run capsule (the rhino ride sets it to 4 x 3 and back to this), lying
// horizontally: its bottom is 0.52 m below the player's centre (1.5 m on the
// rhino), above the sensor box the player stands on.
inline constexpr platform::Vec2 capsuleSize{1.241028f, 1.034666f};

// The ground sensor "groundCheck" is a solid box under the player's feet: the
// player stands on it, so the sensor feels every landing. The box keeps the
// offset the rhino ride switches ((-0.4336464, -0.7438498), lowered to -1.66
// on the rhino); its object sits at this local place so that the box lies
// centred under the runner's feet (0.59 m below the player's centre) and, on
// the rhino, under its hooves (1.51 m below).
inline constexpr platform::Vec2 groundCheckOffset{-0.4336464f, -0.7438498f};
inline constexpr platform::Vec2 groundCheckPlace{0.4336464f, 0.2f};
inline constexpr platform::Vec2 groundCheckSize{0.6f, 0.1f};
// From the player's centre down to the bottom of the sensor box.
inline constexpr float feetBelowCentre = 0.7438498f - 0.2f + 0.05f;

// The player keeps its x while the world comes to it; the run pushes it back
// here when something shoves it behind x = -1.88.
inline constexpr float playerX = -1.8f;

// ---- The interim floor -------------------------------------------------------

// Until a world's tile stream runs, the run stands on one static floor whose
// top is here, with the death zone below it.
inline constexpr float floorTop = -3.2f;
inline constexpr float playerStartY = floorTop + feetBelowCentre;
inline constexpr float deathZoneY = -8.0f;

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
