#pragma once
// The state of the game as the console's "dump" shows it: the active scene,
// the clocks, and every active object with its name, tag, position and what
// its components tell of themselves (a text's content, an image's sprite, a
// slider's, scroll bar's or dropdown's value, a button's state), and the names
// of the sounds playing ("sounds").

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace app::console {

nlohmann::json dumpScene(const platform::Engine& engine);

}  // namespace app::console
