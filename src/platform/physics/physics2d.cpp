/*
 * Forwards the game's layer and gravity calls to the world of the engine's physics module. Each
 * call looks the module up afresh through required and falls back to a neutral result when there
 * is none.
 */
#include "platform/physics/physics2d.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_module.h"

namespace platform::physics {
namespace {

PhysicsModule* required(Engine& engine, const char* what) {
    PhysicsModule* module = engine.findModule<PhysicsModule>();
    // Shared by all callers and engines in the process, so only the first failed lookup is logged,
    // under that caller's name.
    static bool warned = false;
    if (module == nullptr && !warned) {
        warned = true;
        log::warning(std::string("physics: ") + what + " asked of an engine that runs no physics");
    }
    return module;
}

}  // namespace

void ignoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore) {
    if (PhysicsModule* m = required(engine, "ignoreLayerCollision")) m->world().setLayerCollision(layerA, layerB, !ignore);
}

bool getIgnoreLayerCollision(Engine& engine, int layerA, int layerB) {
    PhysicsModule* m = required(engine, "getIgnoreLayerCollision");
    // Without physics no pair counts as ignored.
    return m != nullptr && !m->world().layersCollide(layerA, layerB);
}

void setGravity(Engine& engine, Vec2 gravity) {
    if (PhysicsModule* m = required(engine, "setGravity")) m->world().setGravity(gravity);
}

Vec2 gravity(Engine& engine) {
    PhysicsModule* m = required(engine, "gravity");
    return m != nullptr ? m->world().gravity() : kDefaultGravity;
}

}  // namespace platform::physics
