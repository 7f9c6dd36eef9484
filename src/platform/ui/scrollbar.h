#pragma once
// A horizontal scroll bar: a value from 0 (left) to 1 (right) and a handle
// whose width is `size` of the bar. Dragging the handle moves the value with
// the pointer; pressing the bar beside the handle puts the handle's middle
// there. A scroll view (scroll_view.h) follows the value, and the hub's strips
// read and set it.

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Scrollbar : public Selectable {
public:
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The handle's share of the bar, 0 to 1.
    float size() const { return size_; }
    void setSize(float size);

    bool wantsDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void pointerDown(render::ScreenPoint at) override;
    void drag(render::ScreenPoint at) override;
    void start() override { updateVisuals(); }
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Scrollbar"; }

private:
    void set(float value, bool notify);
    void updateVisuals();
    render::ScreenRect trackRect() const;
    float valueAt(float x) const;

    float value_ = 0.0f;
    float size_ = 0.2f;
    float grabOffset_ = 0.0f;  // pointer x minus the handle's left edge at the press
};

}  // namespace platform::ui
