#include "level_test_support.h"

#include <nlohmann/json.hpp>

#include "world/levels/settings_reader.h"

namespace levels_test {

game::levels::ComponentRegistry testRegistry() {
    game::levels::ComponentRegistry registry;
    game::levels::registerEngineComponents(registry);
    registry.add("Probe", [](platform::GameObject& object, const nlohmann::json& settings,
                             const game::levels::BuildContext&) {
        const game::levels::SettingsReader read(settings, object, {"speed", "word", "target"});
        auto& probe = object.addComponent<Probe>();
        probe.speed = read.number("speed", 5.0f);
        probe.word = read.text("word", "");
        probe.target = read.object("target");
    });
    return registry;
}

TestEngine::TestEngine(std::function<void(platform::Scene&)> fill)
    : engine_(platform::Engine::Settings{.headless = true, .headlessFrameSeconds = 1.0 / 60.0, .seed = 3}) {
    engine_.scenes().add("test", [fill = std::move(fill)](platform::Scene& scene) {
        if (fill) fill(scene);
    });
    engine_.scenes().load("test");
}

TestEngine::~TestEngine() { engine_.shutdown(); }

}  // namespace levels_test
