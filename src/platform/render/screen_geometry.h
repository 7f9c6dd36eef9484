#pragma once
// Points and rectangles on the screen. Two screen spaces exist:
//  - reference coordinates: the 1920x1080 design resolution every layout is made
//    for, origin at the top-left, y down (the UI canvas works in these);
//  - output pixels: the real pixels of the window or the headless picture.
// The letterbox (letterbox.h) converts between them.

namespace platform::render {

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr bool contains(ScreenPoint p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool intersects(const ScreenRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The design resolution of every screen of the game (landscape).
inline constexpr float referenceWidth = 1920.0f;
inline constexpr float referenceHeight = 1080.0f;

}  // namespace platform::render
