#pragma once
// What game code asks of the physics as a whole, through the engine it runs in.
// Every call is harmless in an engine without physics (it logs once and does
// nothing), so a scene can be built and tested without it.

#include "platform/physics/physics_types.h"

namespace platform {
class Engine;
}

namespace platform::physics {

// Switches collisions between two layers off (ignore = true) or back on.
// Pairs of the two layers touching now end at the next physics step, before it
// resolves any collision; calling it again with the same value changes nothing.
void ignoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore = true);
bool getIgnoreLayerCollision(Engine& engine, int layerA, int layerB);

// Gravity in m/s² (default (0, -9.81)); a scene setting. Like the layer
// matrix it belongs to the engine's one world and stays until changed.
void setGravity(Engine& engine, Vec2 gravity);
Vec2 gravity(Engine& engine);

}  // namespace platform::physics
