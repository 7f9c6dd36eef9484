#include "run/camera_shake.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {
namespace {

constexpr float cameraDepth = -10.0f;

}  // namespace

platform::Task CameraShake::Shake(float duration, float magnitude) {
    // Everything the task needs, taken now: after the first wait the component
    // may be gone, its handle and the engine are not.
    const platform::Ref<CameraShake> self(*this);
    platform::Engine& engine = this->engine();

    const Turn turn(*this);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        CameraShake* shake = self.get();
        if (shake == nullptr) co_return;
        const float a = engine.random().signedUnit();
        const float b = engine.random().signedUnit();
        shake->transform().setPosition({a * magnitude, b * magnitude, cameraDepth});
        elapsed += engine.time().deltaTime();
        co_await platform::nextFrame();
    }
}

CameraShake::Turn::Turn(CameraShake& s) : shake(s) {
    if (s.shakesRunning_++ == 0) s.restPosition_ = s.transform().position();
}

CameraShake::Turn::~Turn() {
    CameraShake* s = shake.get();
    if (s == nullptr) return;
    if (--s->shakesRunning_ == 0) s->transform().setPosition(s->restPosition_);
}

void CameraShake::describe(nlohmann::json& out) const { out["shakesRunning"] = shakesRunning_; }

}  // namespace game
