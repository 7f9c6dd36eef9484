/*
 * Swaps an object's layout and scale between two placements when the safe area's width crosses a
 * threshold. Repeated calls of fit change nothing between crossings; going narrow saves the
 * current state before overriding the named fields, and going wide restores it.
 */
#include "platform/ui/narrow_layout.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/screen_geometry.h"

namespace platform::ui {

// At 1.7 times 1080 the limit is 1836 units: 1440 is narrow, 1920 is wide.
bool NarrowLayout::narrowAt(float width) const { return width < narrow.belowAspect * render::referenceHeight; }

void NarrowLayout::fit() {
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (rect == nullptr) return;
    // The canvas is the safe area: a notch narrows the room the row has.
    const bool wanted = narrowAt(render::currentScreen().safe.w);
    if (wanted == shown_) return;
    shown_ = wanted;
    Transform& place = transform();
    RectLayout& layout = *rect;
    if (!wanted) {
        layout = wide_;
        place.setLocalScale(wideScale_);
        return;
    }
    wide_ = layout;
    wideScale_ = place.localScale();
    if (narrow.anchorMin) layout.anchorMin = *narrow.anchorMin;
    if (narrow.anchorMax) layout.anchorMax = *narrow.anchorMax;
    if (narrow.pivot) layout.pivot = *narrow.pivot;
    if (narrow.size) layout.sizeDelta = *narrow.size;
    if (narrow.offset) layout.anchoredPosition = *narrow.offset;
    // Only x and y are replaced; z stays as saved.
    if (const std::optional<Vec2>& scale = narrow.scale) place.setLocalScale(Vec3{scale->x, scale->y, wideScale_.z});
}

void NarrowLayout::describe(nlohmann::json& out) const { out["narrow"] = shown_; }

}  // namespace platform::ui
