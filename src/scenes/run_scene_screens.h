#pragma once
// The run scenes' screens from their files (assets/scenes/run/): the game's
// operations that their buttons call, the game components they name, and the
// loading, once per engine (the engine's ScreenLibrary), of each file with its trial build.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace platform::ui {
class Text;
}
namespace platform::scene_file {
class ComponentRegistry;
class OperationTable;
}  // namespace platform::scene_file

namespace platform {
class Scene;
}

namespace scenes::run_scene {

struct RunSceneBuild;

// What a screen's builder fills into its texts and actions ("price" → "5" for "{price}").
using ScreenValues = std::map<std::string, std::string, std::less<>>;

// Every operation a control of the game may call: move_sc's, the ad
// components', the music switches', the main page's and its account panels', the leaderboard's, the hub's.
// Built once, never changed after.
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
// The same for any scene, with the values its builder gives.
std::vector<platform::GameObject*> buildScreenFile(platform::Scene& scene, std::string_view file,
                                                   platform::GameObject& parent, ScreenValues values);

// A row that is read in order, a number and its unit ("4" "m"), or a caption,
// a number and a unit: when `reading` (the row's words) reads right to left,
// as Arabic and Persian do, the objects change places within the stretch they
// cover together, mirrored, and their texts' alignment with them, so that the
// reader meets the number before its unit. The objects share one horizontal
// anchor (else the row stays, logged); null objects are left out. `spanning`
// widens the stretch without moving (a shorter line lined up with longer ones).
void orderForReading(const platform::ui::Text* reading, std::initializer_list<platform::GameObject*> row,
                     std::initializer_list<platform::GameObject*> spanning = {});

// The object at `path` below `root` ("pointsCounter/ScoreText"), or nullptr
// (logged: a screen file lost an object its builder relies on).
platform::GameObject* objectAt(platform::GameObject& root, std::string_view path);

// The T of the object at `path` below `root`, or nullptr. A builder names the
// component's own type, found by its exact type at a fraction of a cast's
// cost; a component derived from T is found by a cast.
template <class T>
T* componentAt(platform::GameObject& root, std::string_view path) {
    platform::GameObject* object = objectAt(root, path);
    if (object == nullptr) return nullptr;
    if (T* exact = object->getExactComponent<T>()) return exact;
    return object->getComponent<T>();
}

}  // namespace scenes::run_scene
