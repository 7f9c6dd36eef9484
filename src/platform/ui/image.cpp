/*
 * Draws a UI rectangle as a sprite or a flat fill. The object's frame gives the area, the tinted
 * colour decides whether anything is drawn at all, and pictureRect may shrink the area to the
 * sprite's proportions.
 */
#include "platform/ui/image.h"

#include <nlohmann/json.hpp>

namespace platform::ui {

render::ScreenRect Image::pictureRect(const render::ScreenRect& rect) const {
    if (!preserveAspect || !sprite_ || sprite_->pixelWidth() <= 0.0f || sprite_->pixelHeight() <= 0.0f) return rect;
    const float aspect = sprite_->pixelWidth() / sprite_->pixelHeight();
    float w = rect.w;
    float h = rect.w / aspect;
    // Width is tried first. A 200x100 sprite in a 300x100 area would need 150 of height, so height
    // decides instead: 200x100, centred 50 in.
    if (h > rect.h) {
        h = rect.h;
        w = rect.h * aspect;
    }
    return {rect.x + (rect.w - w) / 2.0f, rect.y + (rect.h - h) / 2.0f, w, h};
}

void Image::draw(UiPainter& painter, const UiFrame& frame) {
    const render::ScreenRect rect = frame.screenRect();
    const Color shown = drawnColor();
    if (shown.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    if (sprite_) {
        painter.renderer.drawSprite(*sprite_, pictureRect(rect), shown);
    } else {
        painter.renderer.fillRect(rect, shown);
    }
}

void Image::describe(nlohmann::json& out) const {
    out["sprite"] = sprite_ ? nlohmann::json(sprite_->name()) : nlohmann::json(nullptr);
    const Color c = color();
    out["color"] = {c.r, c.g, c.b, c.a};
}

}  // namespace platform::ui
