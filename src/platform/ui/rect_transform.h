#pragma once
// Where a UI object sits: a rectangle anchored in its parent's rectangle, as
// the UI of the game is laid out. Coordinates are canvas units (the reference
// screen: 1080 tall, as wide as the aspect) with y up, like the scenes are written; the conversion to
// the screen (y down) happens at the end.
//
// anchorMin / anchorMax: the corners of the anchor box, as fractions of the
//   parent's rectangle (equal: a point; 0,0 to 1,1: stretch over the parent)
// sizeDelta: the size on top of the anchor box (the size itself for point anchors)
// pivot: the point of the rectangle (fractions of it) that anchoredPosition places
// anchoredPosition: the pivot's offset from the anchor box's pivot point
//
// An object of a canvas without a RectTransform fills its parent. The object's
// Transform scale scales the rectangle and its children about the pivot; the
// Transform position is not used for UI objects.

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/screen_geometry.h"

namespace platform {
class GameObject;
}

namespace platform::ui {

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent (anchors at its corners, no offset).
    void stretch();
    // A fixed-size rectangle whose pivot sits `position` from the anchor point.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});

    static RectLayout filling();
};

class RectTransform : public Component, public RectLayout {
public:
    // The dump shows where the object is on the reference screen ("rect": x, y, w, h),
    // which is what a script needs to point at it.
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "RectTransform"; }
};

// An object's placement: its rectangle in its own units (pivot at 0,0, y up),
// and how those units map to canvas units.
struct UiFrame {
    Vec2 origin{};       // the pivot, in canvas units (y up)
    Vec2 scale{1.0f, 1.0f};
    Vec2 localMin{};     // lower-left corner relative to the pivot, own units
    Vec2 size{};         // own units

    // The rectangle on the reference screen (y down).
    render::ScreenRect screenRect() const;
};

// The canvas's frame: the safe area of the reference screen (all of it without insets).
UiFrame screenFrame();
// The frame of `object` inside its parent's frame (objects without a RectTransform fill it).
UiFrame childFrame(const UiFrame& parent, const GameObject& object);
UiFrame frameOf(const GameObject& object);
render::ScreenRect screenRectOf(const GameObject& object);

}  // namespace platform::ui
