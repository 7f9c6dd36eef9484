#pragma once
// Fits the reference screen into an output of any size: 1080 reference units
// fill the output's height and the reference screen is as wide as the output,
// so every aspect from 4:3 to 64:27 is filled edge to edge. Beyond those the
// picture keeps the nearest of them, centred, with black bars on the sides (a
// wider output) or above and below (a taller one). The game never sees a
// stretched picture.

#include "platform/render/screen_geometry.h"

namespace platform::render {

class Letterbox {
public:
    Letterbox() = default;
    // Output size in pixels; sizes below one pixel count as one. The insets (output
    // pixels) mark the part of the screen that controls must keep inside.
    Letterbox(int outputWidth, int outputHeight, SafeInsets insets = {});

    float scale() const { return scale_; }
    // The reference screen's width (its height is always 1080).
    float referenceScreenWidth() const { return width_; }
    // The part of the reference screen clear of the insets.
    const ScreenRect& safeArea() const { return safe_; }
    // The part of the output that shows the reference screen, in output pixels.
    const ScreenRect& viewport() const { return viewport_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    ScreenPoint toOutput(ScreenPoint reference) const;
    ScreenRect toOutput(const ScreenRect& reference) const;
    // Points on the bars map outside the reference screen; callers decide what a
    // press on a bar means.
    ScreenPoint toReference(ScreenPoint output) const;

private:
    int outputWidth_ = static_cast<int>(referenceWidth);
    int outputHeight_ = static_cast<int>(referenceHeight);
    float scale_ = 1.0f;
    float width_ = referenceWidth;
    ScreenRect viewport_{0.0f, 0.0f, referenceWidth, referenceHeight};
    ScreenRect safe_{0.0f, 0.0f, referenceWidth, referenceHeight};
};

}  // namespace platform::render
