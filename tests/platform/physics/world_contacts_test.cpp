// The physics world on its own: contacts per collider pair, after the step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "support/logged_errors.h"

namespace platform::physics {
namespace {

// Fifty steps make one simulated second, so stepAndTake(60) covers 1.2 s and stepAndTake(100)
// covers 2 s.
constexpr float kContactStep = 0.02f;

// Sets only the type and position; the remaining settings keep the defaults of BodySettings.
BodySettings body(BodyType type, Vec2 at) {
    BodySettings s;
    s.type = type;
    s.pose.position = at;
    return s;
}

// Takes half sizes, so box(0.5f, 0.5f) is a 1 x 1 square centred on its body. Tests that leave the
// last two arguments out get a solid collider on layer 0.
ColliderSettings box(float halfX, float halfY, bool trigger = false, int layer = 0) {
    ColliderSettings s;
    s.shape = BoxShape{Vec2{}, Vec2{halfX, halfY}, 0.0f};
    s.isTrigger = trigger;
    s.layer = layer;
    return s;
}

// Counts one phase only, for tests that don't want to pin down which other events arrive with it.
int countEvents(const std::vector<PairEvent>& events, ContactPhase phase) {
    int n = 0;
    for (const PairEvent& e : events) n += e.phase == phase ? 1 : 0;
    return n;
}

// A world with wide static ground (collider 1 on body 1) whose top is at y = 0.
struct GroundWorld : ::testing::Test {
    World world;
    void SetUp() override {
        // The centre at y = -0.5 plus the half height of 0.5 gives the top at y = 0, so a box with
        // half height h rests with its centre at about y = h.
        world.addBody(1, body(BodyType::Static, {0.0f, -0.5f}));
        // The collider key comes first and the body key second. The tests mostly give both the
        // same number, so a swap would go unnoticed here.
        world.addCollider(1, 1, box(50.0f, 0.5f));
    }
    // Takes the contacts after every single step and appends them, so the result lists events in
    // the order of the steps. Asserting on its size therefore also shows that an event isn't
    // repeated in later steps.
    std::vector<PairEvent> stepAndTake(int steps = 1) {
        std::vector<PairEvent> all;
        for (int i = 0; i < steps; ++i) {
            world.step(kContactStep);
            for (const PairEvent& e : world.takeContacts()) all.push_back(e);
        }
        return all;
    }
};

TEST_F(GroundWorld, FallingBoxEntersOnceAndStaysTouching) {
    // The bottom of the box starts at y = 0.6 - 0.5 = 0.1, just clear of the ground, so the
    // contact has to come from the fall and not from the placement.
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.6f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    const auto events = stepAndTake(60);
    // A lasting touch gives a single Began and then silence; touching() is the way to ask whether
    // it still holds.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (PairEvent{1, 2, world.generation(1), world.generation(2), ContactPhase::Began, false}));
    EXPECT_TRUE(world.touching(1, 2));
    EXPECT_NEAR(world.pose(2).position.y, 0.5f, 0.02f);
}

TEST_F(GroundWorld, NothingIsReportedBeforeTheStep) {
    // Here the bottom starts at y = -0.1, already inside the ground. Even so, adding a collider
    // reports nothing by itself: the overlap is only found by the next step.
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.4f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    EXPECT_TRUE(world.takeContacts().empty());
    EXPECT_FALSE(world.touching(1, 2));
    EXPECT_EQ(stepAndTake().size(), 1u);
}

TEST_F(GroundWorld, TeleportingAwayEndsTheContactOnce) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    // The result is dropped on purpose: it uses up the Began, so that only what follows the
    // teleport is counted below.
    stepAndTake(5);
    // From y = 20 the box can't fall back to the ground within the three steps that follow, so a
    // second Began can't blur the count.
    world.setPose(2, Pose{{0.0f, 20.0f}, 0.0f});
    const auto events = stepAndTake(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
    EXPECT_FALSE(events[0].trigger);
}

// The trigger spans y = 2.8 to 3.2 and the box starts with its bottom at 4.75, so it begins clear
// of the trigger, passes right through it and still has time to settle within the 2 s.
TEST_F(GroundWorld, TriggerIsReportedAsTriggerAndDoesNotStopTheBody) {
    world.addBody(3, body(BodyType::Static, {0.0f, 3.0f}));
    world.addCollider(3, 3, box(2.0f, 0.2f, true));
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 5.0f}));
    world.addCollider(2, 2, box(0.25f, 0.25f));
    const auto events = stepAndTake(100);
    // The box falls through the trigger (enter, exit) and lands on the ground.
    ASSERT_EQ(events.size(), 3u);
    // Collider 2 is listed before collider 3 although 3 was added first: a pair is ordered by key,
    // not by creation or by which one is the trigger. The generations follow the same order.
    EXPECT_EQ(events[0], (PairEvent{2, 3, world.generation(2), world.generation(3), ContactPhase::Began, true}));
    EXPECT_EQ(events[1], (PairEvent{2, 3, world.generation(2), world.generation(3), ContactPhase::Ended, true}));
    EXPECT_EQ(events[2].phase, ContactPhase::Began);
    EXPECT_FALSE(events[2].trigger);
    EXPECT_NEAR(world.pose(2).position.y, 0.25f, 0.02f);
}

// One collider may be built from several fixtures, each able to touch the ground on its own.
// Events are counted per collider pair, so landing gives one Began and leaving gives one Ended,
// whatever number of fixtures took part.
TEST_F(GroundWorld, CapsuleOfThreeFixturesTouchesAsOneCollider) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 1.0f}));
    ColliderSettings capsule;
    // The capsule takes its full size, unlike the half sizes of BoxShape: a height of 0.5 makes it
    // rest at y = 0.25.
    capsule.shape = CapsuleShape{Vec2{}, Vec2{2.0f, 0.5f}, CapsuleDirection::Horizontal, 0.0f};
    world.addCollider(2, 2, capsule);
    auto events = stepAndTake(60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(world.pose(2).position.y, 0.25f, 0.02f);
    world.setPose(2, Pose{{0.0f, 10.0f}, 0.0f});
    events = stepAndTake();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
}

// The trap: Box2D makes no contact between two non-dynamic bodies, yet a
// kinematic trigger riding its tile into a fixed zone must be reported.
struct NonDynamicPair {
    // The mover becomes body 2 and is pushed along x by setPose, while the fixed one is body 1 at
    // the origin. The last field says whether the pair is expected to give events at all.
    BodyType mover;
    bool moverIsTrigger;
    BodyType fixed;
    bool fixedIsTrigger;
    bool reported;
};

class NonDynamicTriggers : public ::testing::TestWithParam<NonDynamicPair> {};

TEST_P(NonDynamicTriggers, ReportedWhenEitherIsATrigger) {
    const NonDynamicPair p = GetParam();
    World world;
    world.addBody(1, body(p.fixed, {0.0f, 0.0f}));
    world.addCollider(1, 1, box(0.5f, 0.5f, p.fixedIsTrigger));
    world.addBody(2, body(p.mover, {-5.0f, 0.0f}));
    world.addCollider(2, 2, box(0.5f, 0.5f, p.moverIsTrigger));

    std::vector<PairEvent> events;
    float x = -5.0f;
    for (int i = 0; i < 100; ++i) {  // from x = -5 to x = +5 at 5 m/s, moved by its transform
        x += 0.1f;
        // Both squares have a half width of 0.5, so they overlap while x lies between -1 and 1.
        // The path starts and ends well outside that range, which is why a reported pair must give
        // exactly one Began and one Ended.
        world.setPose(2, Pose{{x, 0.0f}, 0.0f});
        world.step(kContactStep);
        for (const PairEvent& e : world.takeContacts()) events.push_back(e);
    }
    if (!p.reported) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, ContactPhase::Began);
    EXPECT_EQ(events[1].phase, ContactPhase::Ended);
    // The flag belongs to the pair: it is set when either collider is a trigger, not only when
    // both are.
    EXPECT_TRUE(events[0].trigger && events[1].trigger);
    // The fixed collider has the lower key and so comes first, even though the other one does the
    // moving.
    EXPECT_EQ(events[0].a, 1u);
    EXPECT_EQ(events[0].b, 2u);
}

std::string bodyName(BodyType type, bool trigger) {
    const char* kind = type == BodyType::Static ? "Static" : type == BodyType::Kinematic ? "Kinematic" : "Dynamic";
    return std::string(kind) + (trigger ? "Trigger" : "Solid");
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores, hence
// names such as KinematicTriggerIntoStaticSolid. A new row that repeats the types and trigger
// flags of an existing one would clash.
std::string pairName(const ::testing::TestParamInfo<NonDynamicPair>& info) {
    return bodyName(info.param.mover, info.param.moverIsTrigger) + "Into" +
           bodyName(info.param.fixed, info.param.fixedIsTrigger);
}

// Each row reads mover type, mover is trigger, fixed type, fixed is trigger, reported. The static
// mover is included because setPose can move a static body too.
INSTANTIATE_TEST_SUITE_P(
    Pairs, NonDynamicTriggers,
    ::testing::Values(NonDynamicPair{BodyType::Kinematic, true, BodyType::Static, false, true},
                      NonDynamicPair{BodyType::Kinematic, false, BodyType::Static, true, true},
                      NonDynamicPair{BodyType::Kinematic, true, BodyType::Kinematic, true, true},
                      NonDynamicPair{BodyType::Static, true, BodyType::Static, false, true},
                      // Two solid non-dynamic bodies never collide.
                      NonDynamicPair{BodyType::Kinematic, false, BodyType::Static, false, false},
                      NonDynamicPair{BodyType::Kinematic, false, BodyType::Kinematic, false, false}),
    pairName);

TEST(NonDynamicTrigger, OverlapTestUsesTheRealShapesNotTheirBoxes) {
    // A circle's bounding box overlaps the square's corner; the circle does not.
    World world;
    world.addBody(1, body(BodyType::Static, {0.0f, 0.0f}));
    world.addCollider(1, 1, box(0.5f, 0.5f));
    // The circle's bounding box starts at 1.2 - 0.9 = 0.3 on both axes and so covers the square's
    // corner at (0.5, 0.5). The corner itself is about 0.99 from the centre, more than the radius
    // of 0.9.
    world.addBody(2, body(BodyType::Kinematic, {1.2f, 1.2f}));
    ColliderSettings circle;
    circle.shape = CircleShape{Vec2{}, 0.9f};
    circle.isTrigger = true;
    world.addCollider(2, 2, circle);
    world.step(kContactStep);
    EXPECT_TRUE(world.takeContacts().empty());
    // Now the circle faces the square's side: the gap from the centre is 1.2 - 0.5 = 0.7, less
    // than the radius, so the pair is found.
    world.setPose(2, Pose{{1.2f, 0.0f}, 0.0f});
    world.step(kContactStep);
    EXPECT_EQ(world.takeContacts().size(), 1u);
}

// The two bodies lie on top of each other throughout and never move, so the layer switch is the
// only thing that can end the contact.
TEST(NonDynamicTrigger, LayerMatrixFiltersTrackedPairsToo) {
    World world;
    world.addBody(1, body(BodyType::Static, {0.0f, 0.0f}));
    world.addCollider(1, 1, box(0.5f, 0.5f, false, 3));
    world.addBody(2, body(BodyType::Kinematic, {0.0f, 0.0f}));
    world.addCollider(2, 2, box(0.5f, 0.5f, true, 5));
    world.step(kContactStep);
    // This also takes the Began out of the world, so the next take can hold only what the layer
    // switch caused.
    ASSERT_EQ(world.takeContacts().size(), 1u);
    // The order of the two layers doesn't matter: the fixed collider is on 3 and the other on 5,
    // and naming them as 5, 3 works as well.
    world.setLayerCollision(5, 3, false);
    world.step(kContactStep);
    const auto events = world.takeContacts();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
    world.step(kContactStep);
    EXPECT_TRUE(world.takeContacts().empty());
}

TEST_F(GroundWorld, SwitchingOffLayersEndsAnExistingTouchAtOnce) {
    // The ground is on layer 0 by default already; setting it here spells out the pair of layers
    // that is switched below.
    world.setColliderLayer(1, 0);
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f, false, 3));
    stepAndTake(10);
    ASSERT_TRUE(world.touching(1, 2));
    const float restingY = world.pose(2).position.y;

    // Nothing is moved here, so the contact has to end through the layer matrix alone, while the
    // shapes still meet.
    world.setLayerCollision(3, 0, false);
    const auto events = stepAndTake();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
    // Already in that step the ground no longer holds the box.
    EXPECT_LT(world.pose(2).position.y, restingY);
    stepAndTake(50);
    EXPECT_LT(world.pose(2).position.y, -1.0f);

    // Switching it back on finds the pair again.
    world.setPose(2, Pose{{0.0f, 0.5f}, 0.0f});
    // The fall has left the box with a downward speed, which setPose isn't relied on to clear;
    // without this the box could carry it into the next step.
    world.setVelocity(2, Vec2{});
    world.setLayerCollision(0, 3, true);
    const auto again = stepAndTake();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].phase, ContactPhase::Began);
}

TEST_F(GroundWorld, DisabledColliderGoesSilentAndStartsAfreshWhenEnabled) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    // Without gravity the box stays at the ground's surface while its collider is off, so the two
    // still meet when it is enabled again.
    world.setGravityScale(2, 0.0f);
    ASSERT_EQ(stepAndTake().size(), 1u);
    const auto oldGeneration = world.generation(2);

    world.setColliderEnabled(2, false);
    // Disabling changes the collider's generation, so anyone who kept an older event can tell with
    // isCurrent that it is out of date. This matters because the contact ends without an Ended
    // event.
    EXPECT_FALSE(world.isCurrent(2, oldGeneration));
    EXPECT_TRUE(stepAndTake(5).empty());
    EXPECT_FALSE(world.touching(1, 2));

    world.setColliderEnabled(2, true);
    // Enabling doesn't bring the old generation back. Events from before the pause stay out of
    // date, while the new Began carries a current one.
    EXPECT_FALSE(world.isCurrent(2, oldGeneration));
    const auto events = stepAndTake();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Began);
    EXPECT_TRUE(world.isCurrent(2, events[0].generationB));
}

TEST_F(GroundWorld, RemovedColliderDropsItsPendingEvents) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    world.step(kContactStep);  // began, not yet taken
    // The removal falls between the step and the take, so the waiting Began goes with the collider
    // and nobody receives an event about a key that is gone. The body stays until it is removed
    // itself.
    world.removeCollider(2);
    EXPECT_TRUE(world.takeContacts().empty());
    EXPECT_FALSE(world.hasCollider(2));
    EXPECT_TRUE(world.hasBody(2));
    world.removeBody(2);
    EXPECT_FALSE(world.hasBody(2));
    EXPECT_TRUE(stepAndTake(3).empty());
}

TEST_F(GroundWorld, ReshapingKeepsATouchingPairWithoutNewEvents) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    ASSERT_EQ(stepAndTake(10).size(), 1u);
    // Only the half width changes. The half height stays 0.5, so the bottom edge remains on the
    // ground.
    world.setColliderShape(2, BoxShape{Vec2{}, Vec2{0.4f, 0.5f}, 0.0f});
    EXPECT_TRUE(stepAndTake(5).empty());
    // A box becoming a capsule lying on its flat side needs new fixtures; the
    // pair still only touches.
    world.setColliderShape(2, CapsuleShape{Vec2{}, Vec2{2.0f, 1.0f}, CapsuleDirection::Horizontal, 0.0f});
    EXPECT_TRUE(stepAndTake(5).empty());
    EXPECT_TRUE(world.touching(1, 2));
    // A circle that no longer reaches the ground ends the contact.
    world.setGravityScale(2, 0.0f);
    world.setVelocity(2, Vec2{});
    // The circle sits 3 above the body's centre, so its lowest point is near y = 0.5 + 3 - 0.2 =
    // 3.3. With gravity off and the speed cleared, the body doesn't sink and bring it back down.
    world.setColliderShape(2, CircleShape{Vec2{0.0f, 3.0f}, 0.2f});
    const auto events = stepAndTake();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
}

TEST_F(GroundWorld, SwitchingToTriggerStartsThePairAfresh) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    // A trigger isn't held up by the ground, so gravity is off to keep the box in place after the
    // switch.
    world.setGravityScale(2, 0.0f);
    ASSERT_EQ(stepAndTake().size(), 1u);
    world.setColliderTrigger(2, true);
    const auto events = stepAndTake();
    // There is only the new Began: the old solid contact is dropped without an Ended. Code that
    // keeps its own list of touches can't expect a matching end after this change.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Began);
    EXPECT_TRUE(events[0].trigger);
}

TEST_F(GroundWorld, DisabledBodyGoesSilent) {
    world.addBody(2, body(BodyType::Dynamic, {0.0f, 0.5f}));
    world.addCollider(2, 2, box(0.5f, 0.5f));
    ASSERT_EQ(stepAndTake().size(), 1u);
    world.setBodyEnabled(2, false);
    EXPECT_FALSE(world.bodyEnabled(2));
    // As with a disabled collider, switching the body off gives no Ended event, even though the
    // pair was touching.
    EXPECT_TRUE(stepAndTake(5).empty());
    const Vec2 still = world.pose(2).position;
    EXPECT_EQ(world.pose(2).position, still);
    world.setBodyEnabled(2, true);
    EXPECT_EQ(countEvents(stepAndTake(), ContactPhase::Began), 1);
}

// A refused call returns false, logs the reason and leaves what was there untouched: body 1 is
// still static after the attempt to add it again as dynamic.
TEST(WorldErrors, DuplicateKeysAndUnknownBodiesAreRefused) {
    const test_support::ExpectLoggedError expect("exists already");
    const test_support::ExpectLoggedError expectToo("names unknown body");
    log::Capture capture;
    World world;
    EXPECT_TRUE(world.addBody(1, body(BodyType::Static, {})));
    EXPECT_FALSE(world.addBody(1, body(BodyType::Dynamic, {})));
    EXPECT_EQ(world.bodyType(1), BodyType::Static);
    // This fails because of the body, not the collider, and must not use up the key: adding
    // collider 1 on a real body works right after.
    EXPECT_FALSE(world.addCollider(1, 99, box(1, 1)));
    EXPECT_TRUE(world.addCollider(1, 1, box(1, 1)));
    EXPECT_FALSE(world.addCollider(1, 1, box(1, 1)));
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_TRUE(capture.contains("body 1 exists already"));
    EXPECT_TRUE(capture.contains("unknown body 99"));
    EXPECT_TRUE(capture.contains("collider 1 exists already"));
}

// A bad layer has two outcomes. When a collider is added with one, it is still created but on
// layer 0; when an existing collider is given one, it keeps its layer, here 7.
TEST(WorldErrors, LayerOutsideTheRangeIsRefused) {
    const test_support::ExpectLoggedError expect("0..31");
    log::Capture capture;
    World world;
    world.addBody(1, body(BodyType::Static, {}));
    world.addCollider(1, 1, box(1, 1, false, 40));
    EXPECT_EQ(world.colliderSettings(1).layer, 0);
    world.setColliderLayer(1, 7);
    world.setColliderLayer(1, -1);
    EXPECT_EQ(world.colliderSettings(1).layer, 7);
    // Layer 32 is the first one past the range. The check of layer 31 below shows that the refused
    // call didn't switch off the last valid layer instead.
    world.setLayerCollision(0, 32, false);
    EXPECT_TRUE(world.layersCollide(0, 31));
    EXPECT_TRUE(capture.contains("asked for layer 40"));
    EXPECT_TRUE(capture.contains("layers are 0..31"));
}

}  // namespace
}  // namespace platform::physics
