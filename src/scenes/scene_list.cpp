#include "scenes/scene_list.h"

#include "platform/core/scene_registry.h"
#include "scenes/hub_scene.h"
#include "scenes/run_scene.h"
#include "sandbox/scene.h"
#include "scenes/main_page_scene.h"

namespace scenes {

void registerAll(platform::SceneRegistry& registry) {
    // The main page comes first: the game starts there and returns to it by index 0.
    registry.add("main", 0, buildMainPage);
    // The hub: the runs' way back lands here, and the next run starts here.
    registry.add("start", 1, buildHubScene);
    // The runs of the five worlds, at the build indices after the hub's 1.
    registerRunScenes(registry);
    // The engine's demo scene, far from the game's own build indices.
    registry.add("sandbox", 100, sandbox::buildSandbox);
}

}  // namespace scenes
