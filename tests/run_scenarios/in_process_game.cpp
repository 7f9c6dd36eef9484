#include "run_scenarios/in_process_game.h"

#include "app/console/command_sets.h"
#include "scenes/scene_list.h"

namespace run_scenarios {
namespace {

constexpr double frameSeconds = 1.0 / 60.0;

platform::Engine::Settings headless() {
    platform::Engine::Settings settings;
    settings.headless = true;
    settings.headlessFrameSeconds = frameSeconds;
    settings.seed = 5;
    return settings;
}

std::filesystem::path assets() { return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets"; }

}  // namespace

InProcessGame::InProcessGame()
    : engine(headless()),
      input_(engine),
      inputFirst_(engine, input_),
      storeModule_(engine, *store),
      modules_(engine, input_.pointer(), {.headless = true, .assets = assets(), .seed = 5}),
      context_{engine, *store, input_.keys(), input_.pointer(),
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

InProcessGame::~InProcessGame() {
    engine.shutdown();
    engine.removeModule(input_);
}

nlohmann::json InProcessGame::command(const std::string& line) {
    const std::optional<std::string> answer = console_.answer(line);
    return answer ? nlohmann::json::parse(*answer) : nlohmann::json();
}

}  // namespace run_scenarios
