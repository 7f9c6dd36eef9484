#include "level_test_support.h"

#include <nlohmann/json.hpp>

#include "platform/scene_file/settings_reader.h"

namespace levels_test {

platform::scene_file::ComponentRegistry testRegistry() {
    platform::scene_file::ComponentRegistry registry;
    platform::scene_file::registerEngineComponents(registry);
    registry.add("Probe", [](platform::GameObject& object, const nlohmann::json& settings,
                             const platform::scene_file::BuildContext&) {
        const platform::scene_file::SettingsReader read(settings, object, {"speed", "word", "target"});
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
