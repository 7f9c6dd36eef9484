// The order of callbacks: creation callbacks at once, in creation order; updates
// in creation order from the frame after creation.

#include <gtest/gtest.h>

#include <stdexcept>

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

class UpdateOrderTest : public core_test::MainSceneTest {};

TEST_F(UpdateOrderTest, UpdatesRunInCreationOrderEveryFrame) {
    // Parent/child and object boundaries do not change the order: creation does.
    GameObject& tile = scene->createObject("tile");
    tile.addComponent<Recorder>(journal, "c1");
    GameObject& child = scene->createObject("child", tile);
    child.addComponent<Recorder>(journal, "c2");
    // The tile gets a second component after the child has one. An order that finished one object
    // before the next would run c3 ahead of c2.
    tile.addComponent<Recorder>(journal, "c3");
    scene->createObject("other").addComponent<Recorder>(journal, "c4");
    // Drops the entries written while the components were created, so the journal starts with the
    // frames.
    journal.clear();
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(core_test::only(journal, "update"),
              (Journal{"c1.update", "c2.update", "c3.update", "c4.update", "c1.update", "c2.update", "c3.update",
                       "c4.update"}));
}

// Adds a component to a new object in its first update.
class Spawner : public Component {
public:
    // Holds the journal by reference and hands it on to the component it creates, so the journal
    // must outlive both.
    explicit Spawner(Journal& journal) : journal_(journal) {}
    void update() override {
        journal_.push_back("spawner.update");
        // The entry above is written in each update, but the object is created just once; without
        // the flag each frame would add another.
        if (spawned_) return;
        spawned_ = true;
        scene().createObject("nuts").addComponent<Recorder>(journal_, "nuts");
    }

private:
    Journal& journal_;
    bool spawned_ = false;
};

TEST_F(UpdateOrderTest, ComponentsCreatedDuringAFrameStartAtOnceAndUpdateFromTheNext) {
    scene->createObject("spawner").addComponent<Spawner>(journal);
    engine.runFrame();
    // The new component's creation callbacks follow straight after the update that created it, and
    // its own update is absent: joining the scene in the middle of a pass does not add it to that
    // pass. Spawner records nothing but its updates, so no clear is needed before the frame.
    EXPECT_EQ(journal, (Journal{"spawner.update", "nuts.awake", "nuts.onEnable", "nuts.start"}));
    journal.clear();
    engine.runFrame();
    EXPECT_EQ(core_test::only(journal, ".update"), (Journal{"spawner.update", "nuts.update"}));
}

TEST_F(UpdateOrderTest, SceneCreationRunsAllAwakesThenAllStarts) {
    // While the scene is being built, awake and onEnable run as each component is added, but start
    // waits until the builder has returned. The player's start therefore comes after the ground
    // check's awake, although the player was created first.
    engine.scenes().add("run", [this](Scene& s) {
        s.createObject("player").addComponent<Recorder>(journal, "player");
        s.createObject("groundCheck").addComponent<Recorder>(journal, "ground");
    });
    engine.scenes().load("run");
    EXPECT_EQ(journal, (Journal{"player.awake", "player.onEnable", "ground.awake", "ground.onEnable", "player.start",
                                "ground.start"}));
}

TEST_F(UpdateOrderTest, FixedUpdatesComeBeforeUpdatesAndFollowCreationOrder) {
    scene->createObject("a").addComponent<Recorder>(journal, "a");
    scene->createObject("b").addComponent<Recorder>(journal, "b");
    journal.clear();
    engine.runFrame(0.04);  // two fixed steps
    // Each step goes through all components before the next step begins, so the order is a, b, a,
    // b and not a, a, b, b.
    EXPECT_EQ(journal, (Journal{"a.fixedUpdate", "b.fixedUpdate", "a.fixedUpdate", "b.fixedUpdate", "a.update",
                                "b.update"}));
}

TEST_F(UpdateOrderTest, AThrowingCallbackDoesNotStopTheOthers) {
    const test_support::ExpectLoggedError expect("update failed: bad value");
    class Thrower : public Component {
    public:
        void update() override { throw std::runtime_error("bad value"); }
    };
    // The throwing component is created first, so its update runs before the recorder's. In the
    // other order the recorder would have run already and the test would prove nothing.
    scene->createObject("a").addComponent<Thrower>();
    scene->createObject("b").addComponent<Recorder>(journal, "b");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    engine.runFrame();
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(core_test::only(journal, "update"), (Journal{"b.update"}));
    // The log line joins the name of the callback with the text of the exception.
    EXPECT_TRUE(capture.contains("update failed: bad value"));
}

}  // namespace
