/*
 * Puts the runner's console on an engine that lives in the test's own process. A line given to
 * command() goes to the console, which works on a context holding the engine, store, keys and
 * pointer, and frames run through that context's callback.
 */
#include "run_scenarios/in_process_game.h"

#include "app/console/command_sets.h"
#include "platform/input/input_module.h"
#include "scenes/scene_list.h"

namespace run_scenarios {
namespace {

constexpr double frameSeconds = 1.0 / 60.0;

std::filesystem::path assets() { return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets"; }

}  // namespace

InProcessGame::InProcessGame()
    : runner_({.frameSeconds = frameSeconds, .seed = 5, .assets = assets()}),
      engine(runner_.engine()),
      store(runner_.store()),
      context_{engine, store, runner_.modules().input().keys(), runner_.modules().input().pointer(),
               [this](std::uint64_t count) {
                   for (std::uint64_t i = 0; i < count; ++i) engine.runFrame();
                   return count;
               }},
      console_(commands_, context_) {
    app::console::addAllCommands(commands_);
    context_.frameSeconds = frameSeconds;
    context_.registry = &commands_;
    scenes::registerAll(engine.scenes());
}

InProcessGame::~InProcessGame() = default;

nlohmann::json InProcessGame::command(const std::string& line) {
    const std::optional<std::string> answer = console_.answer(line);
    // The parser throws on text that is not JSON, so a malformed answer ends the calling test
    // instead of passing as null.
    return answer ? nlohmann::json::parse(*answer) : nlohmann::json();
}

}  // namespace run_scenarios
