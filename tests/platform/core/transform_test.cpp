// Transforms: world and local through the parent chain, translate and rotate,
// re-parenting that keeps the world place.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

using platform::Engine;
using platform::GameObject;
using platform::Scene;
using platform::Space;
using platform::Vec3;

namespace {

// Compares each axis with a small tolerance, since rotations leave rounding errors. A failure
// reports a line in this helper, so the text in what is the way to tell which call it came from.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Gives the suite its own name; the engine and the scene the tests use come from the base fixture.
class TransformTest : public core_test::MainSceneTest {};

TEST_F(TransformTest, WorldPositionComposesThroughTheParentChain) {
    GameObject& tile = scene->createObject("tile");
    tile.transform().setPosition({10.0f, 5.0f, 0.0f});
    tile.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    tile.transform().setRotation(90.0f);
    GameObject& nut = scene->createObject("nut", tile);
    nut.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    // Scaled to (2, 0), turned 90 degrees to (0, 2), moved by the tile.
    expectNear(nut.transform().position(), {10.0f, 7.0f, 0.0f}, "child world position");
    EXPECT_NEAR(nut.transform().rotation(), 90.0f, 1e-4f);
    expectNear(nut.transform().lossyScale(), {2.0f, 2.0f, 1.0f}, "lossy scale");

    // The way back undoes the steps in reverse. (8, 5) less the tile's (10, 5) is (-2, 0), turned
    // back by 90 degrees it is (0, 2), and divided by the scale of 2 it is (0, 1).
    nut.transform().setPosition({8.0f, 5.0f, 0.0f});
    expectNear(nut.transform().localPosition(), {0.0f, 1.0f, 0.0f}, "world back to local");
    // A point sent out and back must return unchanged, which holds only if the inverse undoes the
    // move, the turn and the scale in the right order.
    expectNear(tile.transform().inverseTransformPoint(tile.transform().transformPoint({3.0f, -4.0f, 1.0f})),
               {3.0f, -4.0f, 1.0f}, "round trip");
}

TEST_F(TransformTest, MovingTheParentCarriesTheChildren) {
    GameObject& tile = scene->createObject("tile");
    GameObject& hazard = scene->createObject("hazard", tile);
    hazard.transform().setLocalPosition({2.0f, 1.0f, 0.0f});
    // The tile starts at the origin, so the hazard stands at (2, 1) before the move and at (1.5,
    // 1) after it. Only the parent is touched: the child's world position has to follow from its
    // unchanged local one.
    tile.transform().translate({-0.5f, 0.0f, 0.0f}, Space::world);
    expectNear(hazard.transform().position(), {1.5f, 1.0f, 0.0f}, "carried");
}

TEST_F(TransformTest, TranslateInSelfSpaceFollowsTheRotation) {
    GameObject& o = scene->createObject("o");
    o.transform().rotate(90.0f);
    // Without a space argument the offset is read along the object's own axes: after the 90 degree
    // turn its x axis points up, so (1, 0) becomes (0, 1).
    o.transform().translate({1.0f, 0.0f, 0.0f});
    expectNear(o.transform().position(), {0.0f, 1.0f, 0.0f}, "self space");
    // The same offset in world space ignores the turn and adds to x, which gives (1, 1).
    o.transform().translate({1.0f, 0.0f, 0.0f}, Space::world);
    expectNear(o.transform().position(), {1.0f, 1.0f, 0.0f}, "world space");
    expectNear(o.transform().right(), {0.0f, 1.0f, 0.0f}, "right axis");
    expectNear(o.transform().up(), {-1.0f, 0.0f, 0.0f}, "up axis");
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceUnlessAskedNotTo) {
    GameObject& player = scene->createObject("player");
    player.transform().setPosition({-3.0f, 2.0f, 0.0f});
    player.transform().setLocalScale({0.5f, 0.5f, 1.0f});
    GameObject& rhino = scene->createObject("rhino");
    rhino.transform().setPosition({1.0f, 1.0f, 0.0f});

    // Keeping the world place means new local values. The offset (1 + 3, 1 - 2) = (4, -1) is
    // divided by the parent's scale of 0.5 to give (8, -2), and the local scale has to double to
    // keep the world scale at 1.
    ASSERT_TRUE(rhino.transform().setParent(&player.transform()));
    expectNear(rhino.transform().position(), {1.0f, 1.0f, 0.0f}, "world kept");
    expectNear(rhino.transform().lossyScale(), {1.0f, 1.0f, 1.0f}, "world scale kept");
    expectNear(rhino.transform().localPosition(), {8.0f, -2.0f, 0.0f}, "local in the parent");
    EXPECT_EQ(rhino.parent(), &player);

    GameObject& other = scene->createObject("other");
    other.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    // With false the local values stay and the world place changes: the local x of 1 is halved by
    // the parent's scale and added to -3, which gives -2.5.
    other.transform().setParent(&player.transform(), false);
    expectNear(other.transform().position(), {-2.5f, 2.0f, 0.0f}, "local kept");
}

// A refused setParent returns false, logs why and leaves the object where it was, so after three
// refusals a is still a root.
TEST_F(TransformTest, CyclesAndCrossSceneParentsAreRefused) {
    const test_support::ExpectLoggedError expect("are in different scenes");
    const test_support::ExpectLoggedError expectToo("lies inside");
    GameObject& a = scene->createObject("a");
    GameObject& b = scene->createObject("b", a);
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    // b is already a child of a, so this would close a loop that a walk up the parents could not
    // leave. Making an object its own parent is the shortest such loop.
    EXPECT_FALSE(a.transform().setParent(&b.transform()));
    EXPECT_FALSE(a.transform().setParent(&a.transform()));
    engine.scenes().add("other", [](Scene& s) { s.createObject("far"); });
    // Loaded additively, so the first scene and a stay alive beside the new one and a parent from
    // another scene can be offered.
    engine.scenes().loadAdditive("other");
    GameObject* far = engine.scenes().loadedScene("other")->find("far");
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(a.transform().setParent(&far->transform()));
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(capture.contains("different scenes"));
}

TEST_F(TransformTest, AZeroScaleAxisMapsBackToZeroNotInfinity) {
    // The swipe selectors write scales with a depth of 0.
    GameObject& item = scene->createObject("item");
    item.transform().setLocalScale({1.2f, 1.2f, 0.0f});
    GameObject& lock = scene->createObject("lock", item);
    // The scale of 1.2 divides x and y to 1 and 2. On z the world offset is -1 and the scale 0,
    // where a plain division would give minus infinity.
    lock.transform().setPosition({1.2f, 2.4f, -1.0f});
    const Vec3 local = lock.transform().localPosition();
    EXPECT_NEAR(local.x, 1.0f, 1e-4f);
    EXPECT_NEAR(local.y, 2.0f, 1e-4f);
    // Compared exactly, as the depth must be a true zero and not merely a small number.
    EXPECT_EQ(local.z, 0.0f);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
    GameObject& strip = scene->createObject("strip");
    GameObject& w0 = scene->createObject("w0", strip);
    GameObject& w1 = scene->createObject("w1", strip);
    GameObject& w2 = scene->createObject("w2", strip);
    EXPECT_EQ(&strip.transform().child(1), &w1.transform());
    // Moving the last child to the front shifts the others back by one: w0 goes from 0 to 1 and w1
    // from 1 to 2. The count stays at 3 because nothing is added or removed.
    w2.transform().setSiblingIndex(0);
    EXPECT_EQ(&strip.transform().child(0), &w2.transform());
    EXPECT_EQ(w0.transform().siblingIndex(), 1U);
    EXPECT_EQ(strip.transform().childCount(), 3U);
}

}  // namespace
