/*
 * Maps points between world metres and reference pixels around the view's centre, negating y
 * because the two sides grow in opposite directions.
 */
#include "platform/render/world_view.h"

#include <cmath>

namespace platform::render {

WorldView::WorldView(Vec2 centre, float orthographicSize)
    : centre_(centre), orthographicSize_(orthographicSize > 0.0f && std::isfinite(orthographicSize) ? orthographicSize : defaultOrthographicSize) {}

ScreenPoint WorldView::toReference(Vec2 world) const {
    const float ppu = pixelsPerUnit();
    // With size 5 and centre (0, 0), world (1, 2) lands 108 pixels right of the middle at y 540 -
    // 216 = 324.
    return ScreenPoint{screenWidth() / 2.0f + (world.x - centre_.x) * ppu,
                       referenceHeight / 2.0f - (world.y - centre_.y) * ppu};
}

Vec2 WorldView::toWorld(ScreenPoint reference) const {
    const float ppu = pixelsPerUnit();
    return Vec2{centre_.x + (reference.x - screenWidth() / 2.0f) / ppu,
                      centre_.y - (reference.y - referenceHeight / 2.0f) / ppu};
}

}  // namespace platform::render
