// Destruction: deferred to the end of the frame, delayed by game seconds, whole
// subtrees, single components, and handles that read empty afterwards.

#include <gtest/gtest.h>

#include "core_test_support.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

class DestroyTest : public core_test::MainSceneTest {
protected:
    GameObject& make(const std::string& name) {
        GameObject& o = scene->createObject(name);
        o.addComponent<Recorder>(journal, name);
        return o;
    }
};

// Destroys a target from its update and reports what it saw right after.
class Destroyer : public Component {
public:
    void update() override {
        if (target.get() == nullptr || asked) return;
        asked = true;
        destroy(*target);
        stillThereAfterRequest = static_cast<bool>(target);
        stillFoundAfterRequest = find(target->name()) != nullptr;
    }
    Ref<GameObject> target;
    bool asked = false;
    bool stillThereAfterRequest = false;
    bool stillFoundAfterRequest = false;
};

TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrame) {
    GameObject& nut = make("nut");
    Ref<GameObject> nutRef = nut;
    auto& destroyer = scene->createObject("player").addComponent<Destroyer>();
    destroyer.target = nut;
    engine.runFrame();  // both join
    engine.runFrame();  // the player destroys the nut

    EXPECT_TRUE(destroyer.stillThereAfterRequest);
    EXPECT_TRUE(destroyer.stillFoundAfterRequest);
    EXPECT_FALSE(nutRef);
    EXPECT_EQ(engine.find("nut"), nullptr);
    EXPECT_EQ(journal.back(), "nut.onDestroy");
    EXPECT_EQ(core_test::only(journal, "nut.onDisable").size(), 1U);
}

TEST_F(DestroyTest, TheNutStillHearsTheUpdateOfTheFrameItIsDestroyedIn) {
    // The player (created first) destroys the nut during the updates; the nut,
    // later in the order, still runs its update of that frame, as the object lives
    // until the frame's end.
    auto& destroyer = scene->createObject("player").addComponent<Destroyer>();
    GameObject& nut = make("nut");
    destroyer.target = nut;
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(core_test::only(journal, "update").size(), 1U);
}

TEST_F(DestroyTest, DestroyingAParentTakesItsWholeSubtree) {
    GameObject& tile = make("tile");
    GameObject& hazard = make("hazard");
    GameObject& sparkle = make("sparkle");
    hazard.transform().setParent(&tile.transform());
    sparkle.transform().setParent(&hazard.transform());
    GameObject& other = make("other");
    Ref<GameObject> hazardRef = hazard;
    Ref<GameObject> sparkleRef = sparkle;
    Ref<Recorder> sparkleRecorder = sparkle.getComponent<Recorder>();

    scene->destroy(tile);
    engine.runFrame();
    EXPECT_FALSE(hazardRef);
    EXPECT_FALSE(sparkleRef);
    EXPECT_FALSE(sparkleRecorder);
    EXPECT_EQ(scene->objectCount(), 1U);
    EXPECT_EQ(scene->rootObjects().front(), &other);
    EXPECT_EQ(core_test::only(journal, "onDestroy"), (Journal{"tile.onDestroy", "hazard.onDestroy", "sparkle.onDestroy"}));
}

TEST_F(DestroyTest, DestroyingAChildLeavesTheParentWithoutIt) {
    GameObject& tile = make("tile");
    GameObject& nut = make("nut");
    nut.transform().setParent(&tile.transform());
    scene->destroy(nut);
    engine.runFrame();
    EXPECT_EQ(tile.transform().childCount(), 0U);
    EXPECT_EQ(tile.transform().find("nut"), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyCountsScaledSeconds) {
    GameObject& ball = make("fireBall");
    Ref<GameObject> ballRef = ball;
    scene->destroy(ball, 0.5f);  // 30 frames of 1/60 s
    for (int i = 0; i < 29; ++i) engine.runFrame();
    EXPECT_TRUE(ballRef);
    engine.time().setTimeScale(0.0);
    for (int i = 0; i < 100; ++i) engine.runFrame();
    EXPECT_TRUE(ballRef) << "a paused game clock holds a delayed destroy";
    engine.time().setTimeScale(1.0);
    engine.runFrame();
    EXPECT_FALSE(ballRef);
}

TEST_F(DestroyTest, OfSeveralDelayedRequestsTheEarliestDecides) {
    GameObject& rock = make("rock");
    Ref<GameObject> rockRef = rock;
    scene->destroy(rock, 1.0f);
    scene->destroy(rock, 0.25f);
    scene->destroy(rock, 2.0f);
    for (int i = 0; i < 14; ++i) engine.runFrame();
    EXPECT_TRUE(rockRef);
    engine.runFrame();  // 15 frames = 0.25 s
    EXPECT_FALSE(rockRef);
}

TEST_F(DestroyTest, RepeatedRequestsEachFrameGoAtTheFirstRequestPlusTheDelay) {
    // "Each frame the object asks for its own destruction after a fixed delay."
    class SelfTimer : public Component {
    public:
        void update() override { destroy(gameObject(), 0.1f); }
    };
    GameObject& falling = scene->createObject("falling");
    falling.addComponent<SelfTimer>();
    Ref<GameObject> ref = falling;
    // First asked in frame 1 (t = 1/60), so due at 1/60 + 6/60; the later requests
    // ask for later times and change nothing.
    for (int i = 0; i < 6; ++i) engine.runFrame();
    EXPECT_TRUE(ref);
    engine.runFrame();
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyThroughAHandleSkipsAnEmptyOne) {
    // "destroy that other object": the contact's object may already be gone.
    class Remover : public Component {
    public:
        void update() override {
            destroy(target);
            destroy(platform::Ref<GameObject>{});
        }
        Ref<GameObject> target;
    };
    GameObject& obstacle = make("unWanted");
    scene->createObject("destroyObstacle").addComponent<Remover>().target = obstacle;
    Ref<GameObject> ref = obstacle;
    engine.runFrame();
    EXPECT_FALSE(ref);
    engine.runFrame();  // the handle is empty now: nothing happens
    EXPECT_EQ(scene->objectCount(), 1U);
}

TEST_F(DestroyTest, AComponentCanBeDestroyedAlone) {
    GameObject& panel = make("panel");
    auto& second = panel.addComponent<Recorder>(journal, "second");
    Ref<Recorder> secondRef = second;
    scene->destroy(second);
    engine.runFrame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(panel.components().size(), 1U);
    EXPECT_EQ(core_test::only(journal, "onDestroy"), (Journal{"second.onDestroy"}));
    engine.runFrame();
    EXPECT_EQ(journal.back(), "panel.update");
}

TEST_F(DestroyTest, DestructionCausedByOnDestroyHappensInTheSameFrame) {
    class TakesFriend : public Component {
    public:
        void onDestroy() override {
            if (GameObject* f = other.get()) destroy(*f);
        }
        Ref<GameObject> other;
    };
    GameObject& a = scene->createObject("a");
    GameObject& b = make("b");
    a.addComponent<TakesFriend>().other = b;
    Ref<GameObject> bRef = b;
    scene->destroy(a);
    engine.runFrame();
    EXPECT_FALSE(bRef);
}

TEST_F(DestroyTest, ObjectsCreatedInTheFrameCanBeDestroyedInIt) {
    GameObject& spark = make("spark");
    Ref<GameObject> ref = spark;
    scene->destroy(spark);
    engine.runFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene->componentCount(), 0U);
}

}  // namespace
