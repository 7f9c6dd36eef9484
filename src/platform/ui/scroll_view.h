#pragma once
// A strip or a list that scrolls: its content (longer than the view) slides
// along one axis, dragged by the pointer, turned by the mouse wheel or
// following its scroll bar. Horizontal (the hub's selectors): the position 0
// shows the content's left end, 1 its right end. Vertical (the leaderboard's
// rows): 0 shows the content's top, 1 its bottom. Dragging the content moves
// the scroll bar, and setting the scroll bar's value moves the content (the
// hub's selectors snap it that way).
//
// With clipContent the view is a window: what of the content lies outside it
// is neither drawn nor pressed (the UI system cuts every graphic below it to
// the view's rectangle), so a list of a hundred rows shows only those in view.

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class ScrollView : public Selectable {
public:
    enum class Axis { horizontal, vertical };

    Ref<RectTransform> content;
    // The bar of the view's axis (the name says horizontal for the hub's strips).
    Ref<Scrollbar> horizontalScrollbar;
    Axis axis = Axis::horizontal;
    bool clipContent = false;
    // Reference pixels one notch of the mouse wheel moves the content.
    float wheelStep = 120.0f;

    float normalizedPosition() const;
    void setNormalizedPosition(float position);
    // Notches of the wheel (positive: away from the player, which shows the
    // content's start, as lists scroll on every desktop).
    void scrollWheel(float notches);

    bool wantsDrag() const override { return true; }
    void beginDrag(render::ScreenPoint at) override;
    void drag(render::ScreenPoint at) override;

    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "ScrollView"; }

    // How far the content can travel, in reference pixels (0 when it fits the view).
    float travel() const;

private:
    void placeContent(float position);

    float position_ = 0.0f;
    float dragStart_ = 0.0f;
    float dragStartPosition_ = 0.0f;
    Ref<Scrollbar> listenedTo_;
    std::size_t listenerId_ = 0;
};

}  // namespace platform::ui
