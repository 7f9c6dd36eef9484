/*
 * Holds what is needed to draw a sprite and registers the component with the render module while
 * it is enabled. onEnable and onDisable each look the module up afresh and do nothing when the
 * engine has none. The creation number is taken in both constructors, so it follows construction,
 * not enabling.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_module.h"

#include <nlohmann/json.hpp>

namespace platform::render {
namespace {

// Main thread only, like every scene object.
std::uint64_t nextSequence = 1;

}  // namespace

SpriteRenderer::SpriteRenderer() : sequence_(nextSequence++) {}

SpriteRenderer::SpriteRenderer(SpriteRef sprite) : sprite_(std::move(sprite)), sequence_(nextSequence++) {}

Vec2 SpriteRenderer::size() const {
    // A set size wins even without a sprite; otherwise a 200x50 SVG gives 2 x 0.5 units.
    if (size_) return *size_;
    if (!sprite_) return Vec2{};
    return Vec2{sprite_->unitWidth(), sprite_->unitHeight()};
}

void SpriteRenderer::onEnable() {
    if (RenderModule* module = engine().findModule<RenderModule>()) module->add(*this);
}

void SpriteRenderer::onDisable() {
    if (RenderModule* module = engine().findModule<RenderModule>()) module->remove(*this);
}

void SpriteRenderer::describe(nlohmann::json& out) const {
    out["sprite"] = sprite_ ? nlohmann::json(sprite_->name()) : nlohmann::json(nullptr);
    out["sortingOrder"] = sortingOrder_;
    out["color"] = {color_.r, color_.g, color_.b, color_.a};
    // Written only when not at the default, so a missing key means false.
    if (flipX_) out["flipX"] = true;
    if (flipY_) out["flipY"] = true;
    const Vec2 offset = material_.mainTextureOffset();
    if (offset.x != 0.0f || offset.y != 0.0f) out["textureOffset"] = {offset.x, offset.y};
}

int sortingOrderOf(const GameObject& object) {
    const SpriteRenderer* renderer = object.getComponent<SpriteRenderer>();
    return renderer != nullptr ? renderer->sortingOrder() : 0;
}

}  // namespace platform::render
