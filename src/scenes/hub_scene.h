#pragma once
// The hub, scene "start" (build index 1): where the player stands between
// runs, chooses a world and a runner, unlocks them and starts the run. Its
// look is the screen file assets/scenes/start/hub.json; this builder makes the
// camera with `repeatingBGStart` and the hub's music, adds the strips'
// scroll views and selectors (`swipeMenu`, `swipe_menu`), binds the controls
// that call several operations at once, and points the component at the
// file's objects.

namespace platform {
class Scene;
}

namespace scenes {

inline constexpr const char* hubScreenFile = "scenes/start/hub.json";

void buildHubScene(platform::Scene& scene);

}  // namespace scenes
