/*
 * Turns an object back and forth by adding a small rotation in each physics step, its size read
 * from a phase counter and a timer that restarts with every phase.
 */
#include "world/hazards/pendulum.h"

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {
namespace {

constexpr int phaseCount = 4;
constexpr float phaseLength = 1.0f;

}  // namespace

float Pendulum::stepAngle() const {
    float angle = 0.0f;
    switch (phase) {
        case 0: angle = speed * (1.0f - timer); break;
        case 1: angle = -speed * timer; break;
        case 2: angle = -speed * (1.0f - timer); break;
        default: angle = speed * timer; break;
    }
    return mirrored_ ? -angle : angle;
}

void Pendulum::fixedUpdate() {
    timer += time().fixedDeltaTime();
    // Checked before the turn, so stepAngle() sees a timer of at most 1 and its 1 - timer never
    // goes negative.
    if (timer > phaseLength) {
        phase = (phase + 1) % phaseCount;
        timer = 0.0f;
    }
    transform().rotate(stepAngle());
}

void Pendulum::describe(nlohmann::json& out) const {
    out["phase"] = phase;
    out["timer"] = timer;
}

}  // namespace game
