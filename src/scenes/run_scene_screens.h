#pragma once
// The run scenes' screens from their files (assets/scenes/run/): the game's
// operations that their buttons call, the game components they name, and the
// loading, once per engine (the engine's ScreenLibrary), of each file with its trial build.

#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace platform::scene_file {
class ComponentRegistry;
class OperationTable;
}  // namespace platform::scene_file

namespace scenes::run_scene {

struct RunSceneBuild;

// Every operation a control of the game may call: move_sc's, the ad
// components', the music switches', the leaderboard's. Built once, never changed after.
const platform::scene_file::OperationTable& gameOperations();

// The game components a screen file may name: "JumpControl" (a button widget),
// "bannerAdManager", "BannerWhileShown", "FrameCycle" { "frames": [pictures],
// "framesPerSecond" }, "HighscoreTable" { "loadingtext", "rankNo", "rankNotitle": paths }.
void registerScreenComponents(platform::scene_file::ComponentRegistry& registry);

// Builds the screen file `file` (below the assets folder, "scenes/run/panels.json")
// under `parent`; its "{price}" is move_sc's continue price and "{restart}" the
// restart operation of the build's world. The roots made, or none when the file
// is faulty (logged with file, line and object path).
std::vector<platform::GameObject*> buildScreenFile(RunSceneBuild& build, std::string_view file,
                                                   platform::GameObject& parent);

// The object at `path` below `root` ("pointsCounter/ScoreText"), or nullptr
// (logged: a screen file lost an object its builder relies on).
platform::GameObject* objectAt(platform::GameObject& root, std::string_view path);

}  // namespace scenes::run_scene
