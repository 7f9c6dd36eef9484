/*
 * Asks the scene registry first, so that unload() is called only for a scene it reports as loaded.
 */
#include "world/stream/unload_this.h"

#include "platform/core/log.h"
#include "platform/core/scene_registry.h"

namespace game {

void unloadThis::unloadThisOne() {
    if (scenes().loadedScene(sceneName) == nullptr) {
        platform::log::info("unloadThis: \"gameOverScene\" is not loaded; nothing to unload");
        return;
    }
    scenes().unload(sceneName);
}

}  // namespace game
