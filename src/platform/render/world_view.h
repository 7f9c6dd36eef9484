#pragma once
// The orthographic view of the world through the camera, in world units (metres,
// y up) on one side and reference-screen coordinates (1080 tall, y down) on the
// other.
//
// The camera shows `orthographicSize` metres above and below its centre: with the
// default of 5 the screen is 10 m tall on every screen and, as wide as its aspect,
// 17.8 m (16:9) to 23.7 m (64:27) wide; and one metre is 108
// reference pixels. A player of about 1.2 m and a jump impulse of some 20 units
// fit that scale.

#include "platform/core/vec.h"
#include "platform/render/screen_geometry.h"

namespace platform::render {

class WorldView {
public:
    static constexpr float defaultOrthographicSize = 5.0f;

    WorldView() = default;
    // A size of zero or less (or NaN) falls back to the default.
    WorldView(Vec2 centre, float orthographicSize);

    Vec2 centre() const { return centre_; }
    float orthographicSize() const { return orthographicSize_; }
    // Reference pixels per world unit.
    float pixelsPerUnit() const { return referenceHeight / (2.0f * orthographicSize_); }
    // The world rectangle the screen shows: width and height in metres.
    float worldWidth() const { return screenWidth() / pixelsPerUnit(); }
    float worldHeight() const { return 2.0f * orthographicSize_; }

    ScreenPoint toReference(Vec2 world) const;
    Vec2 toWorld(ScreenPoint reference) const;

private:
    Vec2 centre_{};
    float orthographicSize_ = defaultOrthographicSize;
};

}  // namespace platform::render
