// Showing and hiding: activeInHierarchy follows the parents; onEnable/onDisable
// fire as the state changes; components of hidden objects wait for their first
// showing to be created; hidden objects are not found.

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

// GoogleTest builds a new fixture for each test, so no object or journal entry carries over from
// one to the next.
class ActiveTest : public core_test::MainSceneTest {};

TEST_F(ActiveTest, ChildrenInheritTheParentsState) {
    GameObject& panel = scene->createObject("gameOverPanel");
    GameObject& button = scene->createObject("restartButton", panel);
    GameObject& label = scene->createObject("label", button);
    panel.setActive(false);
    EXPECT_FALSE(label.activeInHierarchy());
    // The label's own flag was never touched; only the combined state, which takes in the
    // ancestors, turned false.
    EXPECT_TRUE(label.activeSelf());
    // The button is switched off while the panel already hides it. That choice is remembered, so
    // showing the panel again brings back the panel alone.
    button.setActive(false);
    panel.setActive(true);
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_FALSE(button.activeInHierarchy());
    EXPECT_FALSE(label.activeInHierarchy()) << "a hidden parent keeps its children hidden";
    button.setActive(true);
    EXPECT_TRUE(label.activeInHierarchy());
}

TEST_F(ActiveTest, HidingAndShowingFireDisableAndEnableDownTheTree) {
    GameObject& panel = scene->createObject("panel");
    GameObject& child = scene->createObject("child", panel);
    panel.addComponent<Recorder>(journal, "panel");
    child.addComponent<Recorder>(journal, "child");
    // Components added to a visible object are created and enabled at once, so those entries are
    // dropped before the part under test.
    journal.clear();

    panel.setActive(false);
    panel.setActive(false);  // no change, no callback
    EXPECT_EQ(journal, (Journal{"panel.onDisable", "child.onDisable"}));
    journal.clear();
    child.setActive(false);  // already hidden through the parent: nothing fires
    EXPECT_TRUE(journal.empty());
    // The child's own flag is still off from the call above, so only the panel is enabled here.
    // The child's onEnable waits until its own flag is set again, which is why the second list
    // grows by one entry.
    panel.setActive(true);
    EXPECT_EQ(journal, (Journal{"panel.onEnable"}));
    child.setActive(true);
    EXPECT_EQ(journal, (Journal{"panel.onEnable", "child.onEnable"}));
}

TEST_F(ActiveTest, ComponentsOfAHiddenObjectAreCreatedWhenFirstShown) {
    GameObject& panel = scene->createObject("continuePanel");
    // Hiding the panel before its children exist means their components are added under a hidden
    // parent. Even a full frame then leaves them without an awake.
    panel.setActive(false);
    GameObject& first = scene->createObject("first", panel);
    GameObject& second = scene->createObject("second", panel);
    first.addComponent<Recorder>(journal, "first");
    second.addComponent<Recorder>(journal, "second");
    engine.runFrame();
    EXPECT_TRUE(journal.empty());

    panel.setActive(true);
    // Every awake and onEnable of the subtree before any start.
    EXPECT_EQ(journal, (Journal{"first.awake", "first.onEnable", "second.awake", "second.onEnable", "first.start",
                                "second.start"}));
    panel.setActive(false);
    panel.setActive(true);
    // Two entries are one awake for each of the two components; the extra hide and show added
    // none.
    EXPECT_EQ(core_test::only(journal, "awake").size(), 2U) << "created once only";
}

TEST_F(ActiveTest, HiddenObjectsAreNotUpdatedNorFound) {
    GameObject& bonus = scene->createObject("bonusImg");
    bonus.setTag("bonus");
    bonus.addComponent<Recorder>(journal, "bonus");
    engine.runFrame();
    bonus.setActive(false);
    engine.runFrame();
    // The single update comes from the frame before hiding; the frame run while hidden adds none.
    EXPECT_EQ(core_test::only(journal, "update").size(), 1U);
    EXPECT_EQ(engine.find("bonusImg"), nullptr);
    EXPECT_EQ(engine.findWithTag("bonus"), nullptr);
    EXPECT_TRUE(engine.findGameObjectsWithTag("bonus").empty());
    // Showing the object makes it findable immediately, with no frame in between.
    bonus.setActive(true);
    EXPECT_EQ(engine.find("bonusImg"), &bonus);
}

TEST_F(ActiveTest, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    GameObject& player = scene->createObject("player");
    auto& first = player.addComponent<Recorder>(journal, "a");
    player.addComponent<Recorder>(journal, "b");
    engine.runFrame();
    journal.clear();
    // onDisable fires inside the call, not at the next frame. The object stays active, so its
    // other component keeps being updated.
    first.setEnabled(false);
    EXPECT_EQ(journal, (Journal{"a.onDisable"}));
    EXPECT_FALSE(first.isActiveAndEnabled());
    engine.runFrame();
    EXPECT_EQ(core_test::only(journal, "update"), (Journal{"b.update"}));
    first.setEnabled(true);
    EXPECT_EQ(journal.back(), "a.onEnable");
}

TEST_F(ActiveTest, AComponentAddedDisabledStartsWhenFirstEnabled) {
    GameObject& o = scene->createObject("o");
    {
        // The scope holds back the creation callbacks until the block closes, so setEnabled(false)
        // takes effect first. Without it, addComponent on a visible object would fire onEnable
        // before the switch-off.
        Scene::BuildScope scope(*scene);  // as a scene builder that switches a component off
        o.addComponent<Recorder>(journal, "late").setEnabled(false);
    }
    // A disabled component still gets its awake when the scope closes. Both onEnable and start are
    // put off until it is first enabled, and then run within that call.
    EXPECT_EQ(journal, (Journal{"late.awake"}));
    o.getComponent<Recorder>()->setEnabled(true);
    EXPECT_EQ(journal, (Journal{"late.awake", "late.onEnable", "late.start"}));
}

TEST_F(ActiveTest, ReparentingUnderAHiddenParentHidesTheChild) {
    GameObject& hidden = scene->createObject("hidden");
    hidden.setActive(false);
    GameObject& nut = scene->createObject("nut");
    nut.addComponent<Recorder>(journal, "nut");
    journal.clear();
    // Nothing calls setActive on the nut: the move alone changes its combined state, and that
    // fires onDisable.
    nut.transform().setParent(&hidden.transform());
    EXPECT_FALSE(nut.activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"nut.onDisable"}));
    // A null parent makes the nut a root again. Its own flag stayed on throughout, so it shows at
    // once.
    nut.transform().setParent(nullptr);
    EXPECT_TRUE(nut.activeInHierarchy());
    EXPECT_EQ(journal.back(), "nut.onEnable");
}

TEST_F(ActiveTest, LayersStayWithinZeroToThirtyOne) {
    const test_support::ExpectLoggedError expect("is outside 0..31");
    GameObject& o = scene->createObject("o");
    o.setLayer(31);
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    // 32 and -1 lie just outside the two ends of the range. Both are refused with a log entry
    // rather than clamped, so the layer set before them stays.
    o.setLayer(32);
    o.setLayer(-1);
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(o.layer(), 31);
    EXPECT_TRUE(capture.contains("outside 0..31"));
}

TEST_F(ActiveTest, FindByPathAndByTag) {
    GameObject& canvas = scene->createObject("Canvas");
    GameObject& panel = scene->createObject("topPanel", canvas);
    GameObject& text = scene->createObject("ScoreText", panel);
    scene->createObject("player").setTag("Player");
    GameObject& second = scene->createObject("player2");
    second.setTag("Player");
    EXPECT_EQ(engine.find("Canvas/topPanel/ScoreText"), &text);
    // A leading slash is accepted, and a path may stop at an object in the middle of the tree.
    EXPECT_EQ(engine.find("/Canvas/topPanel"), &panel);
    // Every part of the path has to match; finding Canvas alone does not give a partial result.
    EXPECT_EQ(engine.find("Canvas/nothing"), nullptr);
    // Two objects carry the tag; the single lookup gives the one created first, while the list
    // gives both.
    EXPECT_EQ(engine.findWithTag("Player")->name(), "player");
    EXPECT_EQ(engine.findGameObjectsWithTag("Player").size(), 2U);
    // Hiding an object in the middle of the path is enough to hide the text below it from the
    // engine's search, although the text's own flag is still on.
    panel.setActive(false);
    EXPECT_EQ(engine.find("Canvas/topPanel/ScoreText"), nullptr);
    EXPECT_EQ(canvas.transform().find("topPanel/ScoreText"), &text.transform()) << "a transform finds hidden children";
}

}  // namespace
