#pragma once
// The runner's engine with every module it runs with (app::RunnerModules),
// headless, in this test process, and the runner's own console on it: for the
// scenarios that need something of their own in the game (a game server link
// to a loopback test server), and for looking into the built scenes.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/console/command_registry.h"
#include "app/console/console.h"
#include "app/console/console_context.h"
#include "app/runner_modules.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_module.h"

namespace run_scenarios {

class InProcessGame {
public:
    InProcessGame();
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // One console line and its answer (null JSON for no answer).
    nlohmann::json command(const std::string& line);

    platform::Engine engine;
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();

private:
    // The input module joins the frame before the UI of the runner's modules
    // (the UI takes the pointer's presses after it), as in the runner.
    struct JoinFirst {
        JoinFirst(platform::Engine& engine, platform::EngineModule& module) { engine.addModule(module); }
    };

    platform::input::InputModule input_;
    JoinFirst inputFirst_;
    platform::store::StoreModule storeModule_;
    app::RunnerModules modules_;
    app::console::CommandRegistry commands_;
    app::console::ConsoleContext context_;
    app::console::Console console_;
};

}  // namespace run_scenarios
