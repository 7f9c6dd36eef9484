#pragma once
// Helpers shared by the engine core tests: a component that writes each callback
// it receives into a journal, an engine set up for headless frames, and a
// fixture with that engine and an empty scene loaded.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace core_test {

using Journal = std::vector<std::string>;

// Writes "<label>.<callback>" for every callback.
class Recorder : public platform::Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onTriggerEnter(const platform::Contact& c) override { note("onTriggerEnter:" + c.otherTag); }
    void onTriggerExit(const platform::Contact& c) override { note("onTriggerExit:" + c.otherTag); }
    void onCollisionEnter(const platform::Contact& c) override { note("onCollisionEnter:" + c.otherTag); }
    void onCollisionExit(const platform::Contact& c) override { note("onCollisionExit:" + c.otherTag); }

    const std::string& label() const { return label_; }

private:
    void note(const std::string& what) { journal_->push_back(label_ + "." + what); }
    Journal* journal_;
    std::string label_;
};

// The entries of `journal` that contain `fragment`, in order.
inline Journal only(const Journal& journal, const std::string& fragment) {
    Journal kept;
    for (const std::string& line : journal)
        if (line.find(fragment) != std::string::npos) kept.push_back(line);
    return kept;
}

inline platform::Engine::Settings headless() {
    platform::Engine::Settings settings;
    settings.headless = true;
    settings.seed = 1;
    return settings;
}

// A headless engine with the empty scene "main" (build index 0) loaded.
class MainSceneTest : public ::testing::Test {
protected:
    MainSceneTest() : engine(headless()) {
        engine.scenes().add("main", [](platform::Scene&) {});
        engine.scenes().load("main");
        scene = engine.activeScene();
    }

    Journal journal;  // outlives the engine, whose shutdown still reports to it
    platform::Engine engine;
    platform::Scene* scene = nullptr;
};

}  // namespace core_test
