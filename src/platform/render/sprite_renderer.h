#pragma once
// Shows a sprite at its object's place in the world: centred on the object's
// position, turned by its rotation, sized by its scale.
//
// Size: the sprite's own size in world units (SVG pixels / 100) unless a size is
// set; either way multiplied by the object's scale. A negative scale mirrors.
// Draw order: lower sortingOrder first (further back), then creation order.
// "No sprite" (an empty SpriteRef) draws nothing and keeps everything else.
//
// The sorting order also matters to the game's rules: a contact reports the other
// object's sorting order (sortingOrderOf), and a hazard is lethal only at 3.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

#include <cstdint>
#include <optional>

namespace platform {
class GameObject;
}

namespace platform::render {

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    explicit SpriteRenderer(SpriteRef sprite);

    const SpriteRef& sprite() const { return sprite_; }
    void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }

    // The tint: white shows the picture as drawn; alpha 0.5 makes it half see-through.
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // Size in world units before the object's scale: the one set, or the sprite's
    // own (0 x 0 without a sprite).
    Vec2 size() const;
    void setSize(Vec2 worldUnits) { size_ = worldUnits; }
    void useSpriteSize() { size_.reset(); }

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Creation order among all sprite renderers (ties of sortingOrder draw in it).
    std::uint64_t creationSequence() const { return sequence_; }

    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "SpriteRenderer"; }

private:
    SpriteRef sprite_;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    std::optional<Vec2> size_;
    Material material_;
    std::uint64_t sequence_ = 0;
};

// The sorting order of the object's sprite renderer, or 0 without one (what a
// contact reports about the other object).
int sortingOrderOf(const GameObject& object);

}  // namespace platform::render
