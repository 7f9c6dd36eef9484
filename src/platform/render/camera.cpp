/*
 * Makes a scene object the viewpoint of the world: view() combines the object's position with the
 * stored size anew on each call, so it follows the object without any update step. While enabled,
 * the camera is registered with the render module.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform::render {

void Camera::setOrthographicSize(float size) {
    // NaN fails every comparison, so the negated test refuses it along with zero and negatives;
    // isfinite() then catches positive infinity.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        log::error("camera orthographic size " + std::to_string(size) + " refused; it stays " +
                   std::to_string(orthographicSize_));
        return;
    }
    orthographicSize_ = size;
}

WorldView Camera::view() const { return WorldView(transform().position().xy(), orthographicSize_); }

void Camera::onEnable() {
    if (RenderModule* module = engine().findModule<RenderModule>()) module->add(*this);
}

void Camera::onDisable() {
    if (RenderModule* module = engine().findModule<RenderModule>()) module->remove(*this);
}

void Camera::describe(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize_;
    const Vec3 position = transform().position();
    out["position"] = {position.x, position.y, position.z};
}

}  // namespace platform::render
