#pragma once
// A picture of the UI: a sprite stretched over the object's rectangle (or
// fitted inside it with preserveAspect), tinted by its colour. Without a sprite
// it is a plain rectangle of its colour (panel backgrounds, stripes).

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Image : public Graphic {
public:
    const render::SpriteRef& sprite() const { return sprite_; }
    void setSprite(render::SpriteRef sprite) { sprite_ = std::move(sprite); }

    bool preserveAspect = false;

    void draw(UiPainter& painter, const UiFrame& frame) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Image"; }

    // The rectangle the picture fills inside `rect` (smaller with preserveAspect).
    render::ScreenRect pictureRect(const render::ScreenRect& rect) const;

private:
    render::SpriteRef sprite_;
};

}  // namespace platform::ui
