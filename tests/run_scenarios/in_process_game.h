#pragma once
// The runner's engine with every module it runs with (game::assembly::RunnerEngine),
// headless, in this test process, and the runner's own console on it: for the
// scenarios that need something of their own in the game (a game server link
// to a loopback test server), and for looking into the built scenes.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/console/command_registry.h"
#include "app/console/console.h"
#include "app/console/console_context.h"
#include "assembly/runner_engine.h"
#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"

namespace run_scenarios {

class InProcessGame {
public:
    InProcessGame();
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // One console line and its answer (null JSON for no answer).
    nlohmann::json command(const std::string& line);

private:
    game::assembly::RunnerEngine runner_;

public:
    platform::Engine& engine;
    // In memory.
    platform::PrefsStore& store;

private:
    app::console::CommandRegistry commands_;
    app::console::ConsoleContext context_;
    app::console::Console console_;
};

}  // namespace run_scenarios
