#pragma once
// The one speed table of the run: how fast the level moves, in world units per
// second, for the distance the player has covered and the slow-down.
//
// Every moving part of a tile pattern (the tiles themselves and the carriers
// that ride on them) looks its speed up here each frame, so the whole level
// speeds up in the same steps. The slow-down takes exactly one unit per second
// off every step.

namespace game::speed {

// The distance as the table reads it: the run's metres rounded to the nearest
// whole metre (50.4 -> 50, 50.8 -> 51). A distance that is not a number, or
// beyond the range of whole numbers, reads as 0 and as the largest one.
int roundedDistance(float meterCounter);

// The band speed for a rounded distance; a distance of 50 or less, zero or
// negative falls in the first band.
float bandSpeed(int distance, bool slowDown);

// The same for a moving land piece: without the slow-down it never goes past
// 10.5 (from 1001 m on), while its slow-down column is the full one.
float landSpeed(int distance, bool slowDown);

// The speed of the tiles while the player is blocked and pushed back to its
// place: it wins over everything else, death included.
inline constexpr float pushBackSpeed = 4.0f;

}  // namespace game::speed
