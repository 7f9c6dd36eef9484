#pragma once
// The forest's sky layers and a strip of turf along the bottom, edge to edge of
// the widest screen: the backdrop of the screens outside the runs.

#include "platform/core/game_object.h"
#include "scenes/run_scene_art.h"

namespace scenes {

// Under `canvas` (the screen's safe area); the turf's top `grassTop` reference
// pixels below the screen's top edge.
void buildForestBackdrop(const run_scene::RunArt& art, platform::GameObject& canvas, float grassTop);

}  // namespace scenes
