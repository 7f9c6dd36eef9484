#pragma once
// Something of the UI that is drawn: an image or a text. It has a colour and
// may catch the pointer (raycastTarget); a press goes to the top-most graphic
// that catches it and from there to the widget it belongs to.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace platform::ui {

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    // Whether a press on it stops here (and goes to its widget) or passes through.
    bool raycastTarget = true;

    // A colour multiplier set by the widget that uses this graphic (pressed, disabled).
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }

    virtual void draw(UiPainter& painter, const UiFrame& frame) = 0;

protected:
    Color drawnColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace platform::ui
