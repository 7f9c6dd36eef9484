#pragma once
// Small helpers for the level tests: a registry with the engine's components
// and a probe component, and an engine whose scene a test can fill.

#include <functional>
#include <memory>
#include <string>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene_file/component_registry.h"

namespace levels_test {

// Records what a factory gave it and how often the engine created it.
class Probe final : public platform::Component {
public:
    float speed = 0.0f;
    std::string word;
    platform::Ref<platform::GameObject> target;
    inline static int awakeCount = 0;

    void awake() override { ++awakeCount; }
    std::string typeName() const override { return "Probe"; }
};

// The engine's components and "Probe" (settings: speed, word, target).
platform::scene_file::ComponentRegistry testRegistry();

// The engine's assembly, headless and with no files of the game, with one
// empty scene loaded ("test"); `fill` runs as its builder.
class TestEngine {
public:
    explicit TestEngine(std::function<void(platform::Scene&)> fill = {});
    platform::Engine& engine() { return assembly_.engine(); }
    platform::Scene& scene() { return *engine().activeScene(); }

private:
    platform::assembly::EngineAssembly assembly_;
};

}  // namespace levels_test
