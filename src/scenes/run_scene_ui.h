#pragma once
// Small helpers for building screen UI in a run scene builder: a child object
// placed in its parent's rectangle, a picture, a label, a button bound to an
// operation. Layouts are in reference pixels (1920 x 1080), y up, as the UI
// measures them.
//
//   GameObject& bar = ui::child(canvas, "topPanel", ui::filling());
//   GameObject& pause = ui::child(bar, "pauseButton", ui::topRight({-32, -24}, {112, 112}));
//   ui::picture(pause, art.sprite("hud/button_pause.svg"));
//   ui::bindClick(pause, [run] { if (run) run->pasueScene(); });

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace scenes::ui {

using platform::GameObject;
using platform::Vec2;
using platform::ui::RectLayout;

// The run's type: bold for numbers and titles, regular for captions.
inline constexpr std::string_view boldFont = "NotoSans-Bold";
inline constexpr std::string_view regularFont = "NotoSans-Regular";

// The art's palette for words (docs/ART.md).
inline constexpr platform::Color cocoa = platform::Color::fromBytes(0x3a, 0x24, 0x16);
inline constexpr platform::Color cream = platform::Color::fromBytes(0xff, 0xfa, 0xf0);
inline constexpr platform::Color gold = platform::Color::fromBytes(0xff, 0xc8, 0x3a);
inline constexpr platform::Color shade = platform::Color::fromBytes(0x16, 0x10, 0x0c, 150);

// Layouts. `position` is the pivot's offset from the anchor, in reference pixels.
RectLayout filling();
RectLayout at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
inline RectLayout centred(Vec2 position, Vec2 size) { return at({0.5f, 0.5f}, position, size); }
inline RectLayout topLeft(Vec2 position, Vec2 size) { return at({0.0f, 1.0f}, position, size, {0.0f, 1.0f}); }
inline RectLayout topRight(Vec2 position, Vec2 size) { return at({1.0f, 1.0f}, position, size, {1.0f, 1.0f}); }
inline RectLayout topCentre(Vec2 position, Vec2 size) { return at({0.5f, 1.0f}, position, size, {0.5f, 1.0f}); }
inline RectLayout bottomLeft(Vec2 position, Vec2 size) { return at({0.0f, 0.0f}, position, size, {0.0f, 0.0f}); }
inline RectLayout bottomCentre(Vec2 position, Vec2 size) { return at({0.5f, 0.0f}, position, size, {0.5f, 0.0f}); }
// Inside a parent drawn from one of the art's pictures at its own size: a
// rectangle whose top-left corner is `topLeftPx` in the picture's pixel grid
// (y down from the top-left corner, as the SVG files measure it).
RectLayout inArt(Vec2 topLeftPx, Vec2 size);

GameObject& child(GameObject& parent, std::string name, const RectLayout& layout);

// A picture over the object's rectangle. Decorations let presses through to
// what lies below (the full-screen jump control), unless `catchesPresses`.
platform::ui::Image& picture(GameObject& object, platform::render::SpriteRef sprite, bool catchesPresses = false);
// A plain rectangle of one colour (the dim layer behind a panel).
platform::ui::Image& plate(GameObject& object, platform::Color color, bool catchesPresses);

struct LabelStyle {
    int size = 40;
    platform::Color color = cocoa;
    std::string_view font = boldFont;
    platform::ui::TextAnchor alignment = platform::ui::TextAnchor::middleCenter;
};
platform::ui::Text& label(GameObject& object, std::string text, const LabelStyle& style);

// A button on the object's picture (added when the object has none), running
// `operation` on every click.
platform::ui::Button& bindClick(GameObject& object, std::function<void()> operation);

}  // namespace scenes::ui
