#pragma once
// A slider: a value between minValue and maxValue (0 to 1 unless set), set by
// pressing or dragging along it, left to right. The fill rectangle grows to
// the value and the handle stands at it. onValueChanged reports every change
// of the value (not a set to the value it already has).

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    // The fill (anchored from the left edge to the value) and the handle (at the value).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    bool wantsDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void pointerDown(render::ScreenPoint at) override;
    void drag(render::ScreenPoint at) override;
    void start() override { updateVisuals(); }
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Slider"; }

private:
    float clampValue(float value) const;
    void set(float value, bool notify);
    void updateVisuals();
    void followPointer(render::ScreenPoint at);

    float value_ = 0.0f;
};

}  // namespace platform::ui
