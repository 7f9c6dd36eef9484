#pragma once
// Rotations are kept in degrees, as the scenes give them; Box2D and the maths
// functions take radians.

#include <numbers>

namespace platform {

inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

}  // namespace platform
