#pragma once
// The runner: the engine with its modules, the store in the data folder, the
// scenes of the game, and the frame loop, headless (with the console) or in a
// window. With a screenshot asked for, the last frame is written as a PNG when
// the run ends (headless through the software renderer, with no display).

#include "app/app_options.h"

#include <cstdint>
#include <memory>

namespace platform {
class Engine;
}
namespace game::assembly {
class RunnerEngine;
}

namespace app {

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs until the game quits, the script ends, the frame budget is spent or
    // SIGINT/SIGTERM arrives; the store is written on the way out. Returns the
    // process exit status.
    int run();

private:
    int runHeadless();
    int runWindowed();
    // Runs up to `count` frames, fewer when the game or a signal asks to stop.
    std::uint64_t runFrames(std::uint64_t count);
    bool shouldStop() const;
    // Writes the screenshot asked for on the command line; false when it failed.
    bool saveScreenshot();

    platform::Engine& engine() const;

    AppOptions options_;
    // The engine with every module of the game, the app's lifecycle and server link among them.
    std::unique_ptr<game::assembly::RunnerEngine> runner_;
};

// SIGINT and SIGTERM end the loop after the current frame (the store is then
// written) instead of killing the process mid-frame.
void installStopSignals();
bool stopSignalled();

}  // namespace app
