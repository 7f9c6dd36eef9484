#pragma once
// Fits the 1920x1080 reference screen into an output of any size: uniform scale,
// centred, with black bars on the sides (a wider window) or above and below (a
// taller one). The game never sees a stretched picture.

#include "platform/render/screen_geometry.h"

namespace platform::render {

class Letterbox {
public:
    Letterbox() = default;
    // Output size in pixels; sizes below one pixel count as one.
    Letterbox(int outputWidth, int outputHeight);

    float scale() const { return scale_; }
    // The part of the output that shows the reference screen, in output pixels.
    const ScreenRect& viewport() const { return viewport_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    ScreenPoint toOutput(ScreenPoint reference) const;
    ScreenRect toOutput(const ScreenRect& reference) const;
    // Points on the bars map outside 0..1920 x 0..1080; callers decide what a
    // press on a bar means.
    ScreenPoint toReference(ScreenPoint output) const;

private:
    int outputWidth_ = static_cast<int>(referenceWidth);
    int outputHeight_ = static_cast<int>(referenceHeight);
    float scale_ = 1.0f;
    ScreenRect viewport_{0.0f, 0.0f, referenceWidth, referenceHeight};
};

}  // namespace platform::render
