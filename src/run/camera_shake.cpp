#include "run/camera_shake.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/store/prefs_store.h"

namespace game {
namespace {

constexpr float cameraDepth = -10.0f;

constexpr float reducedScale = 0.25f;

}  // namespace

float shakeScaleFor(int reducedShake) {
    if (reducedShake <= 0) return 1.0f;
    return reducedShake == 1 ? reducedScale : 0.0f;
}

platform::Task CameraShake::Shake(float duration, float magnitude) {
    // Everything the task needs, taken now: after the first wait the component
    // may be gone, its handle and the engine are not.
    const platform::Ref<CameraShake> self(*this);
    platform::Engine& engine = this->engine();
    const platform::PrefsStore* keys = engine.service<platform::PrefsStore>();
    const float scale = shakeScaleFor(keys != nullptr ? keys->getInt(reducedShakeKey) : 0);
    magnitude *= scale;
    lastMagnitude_ = magnitude;

    const Turn turn(*this);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        CameraShake* shake = self.get();
        if (shake == nullptr) co_return;
        // The same draws at every setting, so a run repeats whatever the comfort.
        const float a = engine.random().signedUnit();
        const float b = engine.random().signedUnit();
        if (scale > 0.0f) shake->transform().setPosition({a * magnitude, b * magnitude, cameraDepth});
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

void CameraShake::describe(nlohmann::json& out) const {
    out["shakesRunning"] = shakesRunning_;
    out["shakeMagnitude"] = lastMagnitude_;
}

}  // namespace game
