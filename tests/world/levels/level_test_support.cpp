/*
 * Builds the registry and the engine that the level tests run on. The registry's Probe factory
 * copies its settings into a component that tests can read back.
 */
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
        // The fallback of 5 differs from the member's own 0, which shows whether the factory ran.
        probe.speed = read.number("speed", 5.0f);
        probe.word = read.text("word", "");
        probe.target = read.object("target");
    });
    return registry;
}

TestEngine::TestEngine(std::function<void(platform::Scene&)> fill)
    : assembly_({.seed = 3, .assets = "/nonexistent/runner-level-tests"}) {
    engine().scenes().add("test", [fill = std::move(fill)](platform::Scene& scene) {
        // Calling an empty std::function would throw, and the default argument is empty.
        if (fill) fill(scene);
    });
    engine().scenes().load("test");
}

}  // namespace levels_test
