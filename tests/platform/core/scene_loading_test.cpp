// Scene registry: build indices, loading by name and index, the end-of-frame
// load and what it ends of the old scene.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Scene;

namespace {

// Loads another scene from its update, once.
class SceneSwitcher : public Component {
public:
    explicit SceneSwitcher(std::string target) : target_(std::move(target)) {}
    void update() override {
        // The flag is set before the load is requested, so later updates of the same component ask
        // for nothing.
        if (done_) return;
        done_ = true;
        scenes().load(target_);
    }

private:
    std::string target_;
    bool done_ = false;
};

// Each scene holds a single recorder with its own tag, so the journal tells which scene a callback
// came from. No scene is loaded by the constructor; each test starts the one it needs.
class SceneLoadingTest : public ::testing::Test {
protected:
    SceneLoadingTest() : engine(core_test::headless()) {
        engine.scenes().add("main", [this](Scene& s) {
            s.createObject("Main Camera").addComponent<Recorder>(journal, "main");
        });
        engine.scenes().add("start", [this](Scene& s) {
            s.createObject("hub").addComponent<Recorder>(journal, "start");
        });
    }
    // Declared before the engine and therefore destroyed after it, so the journal is still there
    // for recorders that end with the engine.
    Journal journal;
    Engine engine;
};

TEST_F(SceneLoadingTest, BuildIndicesFollowRegistrationAndMainIsZero) {
    const test_support::ExpectLoggedError expect("clashes with");
    EXPECT_EQ(engine.scenes().indexOf("main"), 0);
    EXPECT_EQ(engine.scenes().indexOf("start"), 1);
    // An unknown name gives -1 and an unknown index gives an empty name, so neither lookup fails
    // loudly.
    EXPECT_EQ(engine.scenes().indexOf("beach"), -1);
    EXPECT_EQ(engine.scenes().nameOf(1), "start");
    EXPECT_EQ(engine.scenes().nameOf(7), "");
    // An index given by hand may leave a gap. The next scene without one continues after the
    // highest, so "cave" gets 7 although 2 to 5 are free.
    EXPECT_TRUE(engine.scenes().add("ice", 6, [](Scene&) {}));
    EXPECT_TRUE(engine.scenes().add("cave", [](Scene&) {}));
    EXPECT_EQ(engine.scenes().indexOf("cave"), 7);

    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    // The two refusals have different causes: here the name is taken, and on the next line the
    // name is new but index 1 belongs to "start".
    EXPECT_FALSE(engine.scenes().add("main", [](Scene&) {}));
    EXPECT_FALSE(engine.scenes().add("other", 1, [](Scene&) {}));
    platform::log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("clashes"));
}

TEST_F(SceneLoadingTest, LoadBetweenFramesHappensAtOnceByNameAndIndex) {
    // Before the first load there is no active scene, which reads as index -1 and an empty name.
    EXPECT_EQ(engine.scenes().activeIndex(), -1);
    EXPECT_EQ(engine.scenes().activeName(), "");
    ASSERT_TRUE(engine.scenes().load(1));
    EXPECT_EQ(engine.scenes().activeName(), "start");
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    ASSERT_TRUE(engine.scenes().load("main"));
    EXPECT_EQ(engine.scenes().activeName(), "main");
    EXPECT_EQ(engine.scenes().activeIndex(), 0);
    // The old scene's onDisable and onDestroy come before the new scene's awake. No update appears
    // because no frame is run, while start is already called as part of the load.
    EXPECT_EQ(journal, (Journal{"start.awake", "start.onEnable", "start.start", "start.onDisable", "start.onDestroy",
                                "main.awake", "main.onEnable", "main.start"}));
}

TEST_F(SceneLoadingTest, LoadDuringAFrameWaitsForTheEndOfThatFrame) {
    engine.scenes().add("switching", [](Scene& s) { s.createObject("switch").addComponent<SceneSwitcher>("start"); });
    engine.scenes().load("switching");
    // A Ref is kept rather than the raw pointer, because the component is destroyed during the
    // frame and a pointer could not be tested afterwards.
    platform::Ref<SceneSwitcher> switcherRef = engine.find("switch")->getComponent<SceneSwitcher>();

    engine.runFrame();  // the switcher asks for "start" in its first update
    EXPECT_FALSE(switcherRef);  // the old scene is gone after that frame
    EXPECT_EQ(engine.scenes().activeName(), "start");
    // The new scene was created at the end of that frame and is updated from the next.
    EXPECT_EQ(journal, (Journal{"start.awake", "start.onEnable", "start.start"}));
    engine.runFrame();
    EXPECT_EQ(core_test::only(journal, ".update"), (Journal{"start.update"}));
}

TEST_F(SceneLoadingTest, TheSwitcherStillSawTheOldSceneDuringItsFrame) {
    // The probe writes into this local of the test, so the result can still be read after the
    // probe has gone with its scene.
    std::string seen;
    class Probe : public Component {
    public:
        explicit Probe(std::string* out) : out_(out) {}
        void update() override {
            if (!asked_) {
                asked_ = true;
                // Both the active name and the lookup are read after the request, so
                // "switching/found" proves that asking for a load changes nothing until the frame
                // ends.
                scenes().load("start");
                *out_ = scenes().activeName() + "/" + (find("switch") != nullptr ? "found" : "missing");
            }
        }

    private:
        std::string* out_;
        bool asked_ = false;
    };
    engine.scenes().add("switching", [&seen](Scene& s) { s.createObject("switch").addComponent<Probe>(&seen); });
    engine.scenes().load("switching");
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(seen, "switching/found");
    EXPECT_EQ(engine.scenes().activeName(), "start");
}

TEST_F(SceneLoadingTest, OfSeveralLoadsInOneFrameTheLastCounts) {
    class TwoLoads : public Component {
    public:
        void start() override {}
        void update() override {
            scenes().load("start");
            // The later request replaces the earlier one instead of queueing behind it, so "start"
            // is never built.
            scenes().load("main");
        }
    };
    engine.scenes().add("switching", [](Scene& s) { s.createObject("switch").addComponent<TwoLoads>(); });
    engine.scenes().load("switching");
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(engine.scenes().activeName(), "main");
    // The dot in the filter matters: "start" alone would also match "main.start", which the loaded
    // scene does record.
    EXPECT_TRUE(core_test::only(journal, "start.").empty());
}

TEST_F(SceneLoadingTest, ALoadAskedByAComponentBetweenFramesWaitsForTheFrameEnd) {
    // A button pressed by the console between frames: its handler loads the hub
    // and then still touches its own fields. Its scene must outlive the handler.
    class BackButton : public Component {
    public:
        void onEnable() override {
            scenes().load("start");
            pressed = true;
            // The active name is read after the load request. "results" here means that the
            // handler's own scene is still in place while the handler runs.
            sceneWhilePressed = scenes().activeName();
        }
        bool pressed = false;
        std::string sceneWhilePressed;
    };
    engine.scenes().add("results", [](Scene& s) {
        GameObject& button = s.createObject("backButton");
        // The object is hidden before the component is added, so onEnable does not run while the
        // scene loads and is left for the test to trigger.
        button.setActive(false);
        button.addComponent<BackButton>();
    });
    engine.scenes().load("results");
    // The scene holds a single object, so the first in its list is the button.
    GameObject* button = engine.activeScene()->objects().front().get();
    platform::Ref<BackButton> handler = button->getComponent<BackButton>();
    // Showing the object calls onEnable before setActive returns, which is why the fields can be
    // checked without running a frame.
    button->setActive(true);
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->pressed);
    EXPECT_EQ(handler->sceneWhilePressed, "results");
    // No frame is running, yet the load has not happened. A load requested from a component's
    // callback is held back, unlike one the test requests directly.
    EXPECT_EQ(engine.scenes().activeName(), "results");
    engine.runFrame();
    EXPECT_EQ(engine.scenes().activeName(), "start");
    EXPECT_FALSE(handler);
}

TEST_F(SceneLoadingTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    const test_support::ExpectLoggedError expect("no scene has build index 42");
    // Two expectations are set because the two refused loads report different errors, one for the
    // name and one for the index.
    const test_support::ExpectLoggedError expectToo("no scene is named \"nowhere\"");
    engine.scenes().load("main");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    EXPECT_FALSE(engine.scenes().load("nowhere"));
    EXPECT_FALSE(engine.scenes().load(42));
    platform::log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("nowhere"));
    EXPECT_TRUE(capture.contains("42"));
    EXPECT_EQ(engine.scenes().activeName(), "main");
    // The object is looked up as well, since the active name alone would not show whether the
    // scene's contents survived the refused loads.
    EXPECT_NE(engine.find("Main Camera"), nullptr);
}

TEST_F(SceneLoadingTest, BuilderFillsFieldsBeforeTheCreatedCallbacksRun) {
    class NeedsField : public Component {
    public:
        // Recording "empty" instead of reading through the ref makes a too early awake show up as
        // a plain mismatch in the test.
        void awake() override { seenInAwake = target.get() != nullptr ? target->name() : "empty"; }
        platform::Ref<GameObject> target;
        std::string seenInAwake;
    };
    engine.scenes().add("filled", [](Scene& s) {
        auto& holder = s.createObject("holder").addComponent<NeedsField>();
        holder.target = s.createObject("jumpSound");  // set after addComponent, as scene data is
    });
    engine.scenes().load("filled");
    EXPECT_EQ(engine.find("holder")->getComponent<NeedsField>()->seenInAwake, "jumpSound");
}

TEST_F(SceneLoadingTest, AdditiveScenesUnloadByNameButTheLastSceneStays) {
    engine.scenes().load("main");
    engine.scenes().loadAdditive("start");
    ASSERT_EQ(engine.scenes().loaded().size(), 2U);
    // Adding a scene does not make it the active one, yet find reaches objects in both.
    EXPECT_EQ(engine.scenes().activeName(), "main");
    EXPECT_NE(engine.find("hub"), nullptr);

    EXPECT_TRUE(engine.scenes().unload("start"));
    // Unloading between frames takes effect at once: the hub is gone before another frame runs.
    EXPECT_EQ(engine.find("hub"), nullptr);
    EXPECT_EQ(core_test::only(journal, "start.").back(), "start.onDestroy");

    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    EXPECT_FALSE(engine.scenes().unload("gameOverScene"));
    // With "start" unloaded above, "main" is the last scene left, so this refusal differs from the
    // one before it, where the scene was not loaded at all.
    EXPECT_FALSE(engine.scenes().unload("main"));
    platform::log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("not loaded"));
    EXPECT_TRUE(capture.contains("only scene"));
    EXPECT_EQ(engine.scenes().activeName(), "main");
}

TEST_F(SceneLoadingTest, ReloadingTheSameSceneBuildsItAfresh) {
    engine.scenes().load("main");
    platform::Ref<GameObject> firstCamera = engine.find("Main Camera");
    engine.scenes().load("main");
    // The ref is empty although an object of the same name exists again, so the camera was rebuilt
    // and not carried over.
    EXPECT_FALSE(firstCamera);
    EXPECT_NE(engine.find("Main Camera"), nullptr);
    // One awake for each of the two builds.
    EXPECT_EQ(core_test::only(journal, "awake").size(), 2U);
}

TEST_F(SceneLoadingTest, ShutdownEndsEveryComponent) {
    engine.scenes().load("main");
    engine.shutdown();
    EXPECT_EQ(journal.back(), "main.onDestroy");
    // After shutdown the registry again reads as it did before the first load.
    EXPECT_EQ(engine.scenes().activeName(), "");
}

}  // namespace
