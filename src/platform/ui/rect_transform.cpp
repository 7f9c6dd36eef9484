/*
 * Works out where a UI object lies by climbing its parents to a canvas and composing frames on the
 * way back down. childFrame resolves anchors, pivot and scale inside the parent's frame, and
 * screenRect makes the final step to y-down coordinates. No frame is cached, so a query reflects
 * the current layout and costs a walk over the ancestors.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace platform::ui {
namespace {

Vec2 times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectLayout::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectLayout::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchor;
    anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

RectLayout RectLayout::filling() {
    RectLayout layout;
    layout.stretch();
    return layout;
}

render::ScreenRect UiFrame::screenRect() const {
    const float left = origin.x + scale.x * localMin.x;
    const float right = origin.x + scale.x * (localMin.x + size.x);
    const float bottom = origin.y + scale.y * localMin.y;
    const float top = origin.y + scale.y * (localMin.y + size.y);
    // A negative scale mirrors the rectangle and swaps its edges; sorting them keeps width and
    // height from turning negative.
    const float x0 = std::min(left, right);
    const float x1 = std::max(left, right);
    const float y0 = std::min(bottom, top);
    const float y1 = std::max(bottom, top);
    return {x0, render::referenceHeight - y1, x1 - x0, y1 - y0};
}

UiFrame screenFrame() {
    // The canvas is the safe area (y up here): every object anchored to an edge
    // or a corner stays clear of notches and rounded corners. It keeps the
    // reference height and widens or narrows with the aspect.
    const render::ScreenRect safe = render::currentScreen().safe;
    UiFrame frame;
    // The origin is the centre of the safe area. For 1920x1080 without insets it is (960, 540),
    // with localMin at (-960, -540).
    frame.origin = {safe.x + safe.w / 2.0f, render::referenceHeight - (safe.y + safe.h / 2.0f)};
    frame.size = {safe.w, safe.h};
    frame.localMin = {-safe.w / 2.0f, -safe.h / 2.0f};
    return frame;
}

UiFrame frameOf(const GameObject& object) {
    // A canvas ends the climb whatever its parents are; a root without one is placed as a child of
    // the screen frame.
    if (object.getComponent<Canvas>() != nullptr) return screenFrame();
    const GameObject* parent = object.parent();
    return childFrame(parent != nullptr ? frameOf(*parent) : screenFrame(), object);
}

UiFrame childFrame(const UiFrame& parentFrame, const GameObject& object) {
    if (object.getComponent<Canvas>() != nullptr) return screenFrame();

    static const RectLayout fill = RectLayout::filling();
    const RectTransform* own = object.getComponent<RectTransform>();
    const RectLayout& rect = own != nullptr ? static_cast<const RectLayout&>(*own) : fill;

    const Vec2 anchorLow = parentFrame.localMin + times(rect.anchorMin, parentFrame.size);
    const Vec2 anchorHigh = parentFrame.localMin + times(rect.anchorMax, parentFrame.size);
    const Vec2 anchorBox = anchorHigh - anchorLow;
    // A negative sizeDelta makes an inset: stretched over a parent 400 wide, -20 gives a width of
    // 380, which with a centred pivot leaves 10 free on both sides.
    const Vec2 size = anchorBox + rect.sizeDelta;
    const Vec2 pivotInParent = anchorLow + times(anchorBox, rect.pivot) + rect.anchoredPosition;
    const Vec3 localScale = object.transform().localScale();

    UiFrame frame;
    // Only the parent's scale moves the pivot. The object's own scale enters frame.scale alone, so
    // scaling it leaves its pivot in place.
    frame.origin = parentFrame.origin + times(parentFrame.scale, pivotInParent);
    frame.scale = times(parentFrame.scale, Vec2{localScale.x, localScale.y});
    frame.size = size;
    frame.localMin = Vec2{-rect.pivot.x * size.x, -rect.pivot.y * size.y};
    return frame;
}

render::ScreenRect screenRectOf(const GameObject& object) { return frameOf(object).screenRect(); }

void RectTransform::describe(nlohmann::json& out) const {
    const render::ScreenRect rect = screenRectOf(gameObject());
    out["rect"] = {rect.x, rect.y, rect.w, rect.h};
}

}  // namespace platform::ui
