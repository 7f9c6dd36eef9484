#pragma once
// A horizontal strip that scrolls: its content (wider than the view) slides
// left and right, dragged by the pointer or following its scroll bar. The
// scroll bar's value is the strip's position: 0 shows the content's left end,
// 1 its right end. Dragging the strip moves the scroll bar, and setting the
// scroll bar's value moves the strip (the hub's selectors snap it that way).

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class ScrollView : public Selectable {
public:
    Ref<RectTransform> content;
    Ref<Scrollbar> horizontalScrollbar;

    float normalizedPosition() const;
    void setNormalizedPosition(float position);

    bool wantsDrag() const override { return true; }
    void beginDrag(render::ScreenPoint at) override;
    void drag(render::ScreenPoint at) override;

    void start() override;
    void update() override;
    void onDestroy() override;
    std::string typeName() const override { return "ScrollView"; }

    // How far the content can travel, in reference pixels (0 when it fits the view).
    float travel() const;

private:
    void placeContent(float position);

    float position_ = 0.0f;
    float dragStartX_ = 0.0f;
    float dragStartPosition_ = 0.0f;
    Ref<Scrollbar> listenedTo_;
    std::size_t listenerId_ = 0;
};

}  // namespace platform::ui
