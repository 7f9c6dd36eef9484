#pragma once
// Points and rectangles on the screen. Two screen spaces exist:
//  - reference coordinates: 1080 units tall, origin at the top-left, y down (the
//    UI canvas works in these); as wide as the output's aspect makes them, from
//    1440 (4:3) to 2560 (64:27), 1920 at the 16:9 every layout is designed for;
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
// The narrowest and widest screens filled edge to edge: 4:3 (a tablet, 1440 units
// wide), and 64:27 (2560x1080, a little beyond 21:9). Beyond them the picture keeps
// the nearest aspect and bars fill the rest: a squarer screen gets bars above and
// below, a wider one at the sides.
inline constexpr float narrowestWidth = referenceHeight * 4.0f / 3.0f;
inline constexpr float widestWidth = referenceHeight * 64.0f / 27.0f;

// Space kept clear of notches and rounded corners, in output pixels, per edge.
struct SafeInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend constexpr bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

// The screen the game is drawn on now, in reference coordinates: its width
// (1080 tall) and the part of it clear of the safe-area insets. The renderer
// sets both whenever the output's size or the insets change; before that it is
// the 16:9 design screen.
struct ScreenLayout {
    float width = referenceWidth;
    ScreenRect safe{0.0f, 0.0f, referenceWidth, referenceHeight};
};
const ScreenLayout& currentScreen();
void setCurrentScreen(const ScreenLayout& layout);
inline float screenWidth() { return currentScreen().width; }

// The insets asked for by the player's setting or the window; every renderer
// made afterwards (and each one at its next frame) honours them.
SafeInsets safeAreaInsets();
void setSafeAreaInsets(SafeInsets insets);

}  // namespace platform::render
