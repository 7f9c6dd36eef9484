#pragma once
// Every scene of the game, registered by name in build order ("main" is 0).

namespace platform {
class SceneRegistry;
}

namespace scenes {

void registerAll(platform::SceneRegistry& registry);

}  // namespace scenes
