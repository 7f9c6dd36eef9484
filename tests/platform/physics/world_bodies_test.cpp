// Bodies of the physics world: velocity, impulses, mass, gravity scale,
// constraints, teleports, and a determinism check.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ios>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr float kStep = 0.02f;

BodySettings dynamicAt(Vec2 at) {
    BodySettings s;
    s.type = BodyType::Dynamic;
    s.pose.position = at;
    return s;
}

ColliderSettings square(float half) {
    ColliderSettings s;
    s.shape = BoxShape{Vec2{}, Vec2{half, half}, 0.0f};
    return s;
}

TEST(WorldBodies, ImpulseChangesVelocityByImpulseOverMass) {
    World world(Vec2{0.0f, 0.0f});
    world.addBody(1, dynamicAt({}));
    world.addCollider(1, 1, square(0.5f));  // 1 m² at density 1: 1 kg
    EXPECT_NEAR(world.mass(1), 1.0f, 1e-5f);
    world.setMass(1, 2.0f);
    EXPECT_NEAR(world.mass(1), 2.0f, 1e-5f);
    world.setVelocity(1, Vec2{3.0f, 0.0f});
    world.applyImpulse(1, Vec2{0.0f, 18.5f});
    EXPECT_NEAR(world.velocity(1).x, 3.0f, 1e-5f);
    EXPECT_NEAR(world.velocity(1).y, 9.25f, 1e-5f);
    // Returning to the mass of the shapes.
    world.setMass(1, 0.0f);
    EXPECT_NEAR(world.mass(1), 1.0f, 1e-5f);
}

TEST(WorldBodies, FixedMassSurvivesNewColliders) {
    World world;
    BodySettings s = dynamicAt({});
    s.mass = 5.0f;
    world.addBody(1, s);
    world.addCollider(1, 1, square(0.5f));
    world.addCollider(2, 1, square(2.0f));
    EXPECT_NEAR(world.mass(1), 5.0f, 1e-5f);
    world.removeCollider(2);
    EXPECT_NEAR(world.mass(1), 5.0f, 1e-5f);
}

TEST(WorldBodies, GravityScaleScalesTheFall) {
    World world;
    world.addBody(1, dynamicAt({}));
    world.addBody(2, dynamicAt({}));
    world.setGravityScale(2, 2.0f);
    world.addBody(3, dynamicAt({}));
    world.setGravityScale(3, 0.0f);
    for (int i = 0; i < 50; ++i) world.step(kStep);  // one second
    EXPECT_NEAR(world.velocity(1).y, -9.81f, 1e-3f);
    EXPECT_NEAR(world.velocity(2).y, -19.62f, 2e-3f);
    EXPECT_EQ(world.velocity(3).y, 0.0f);
    EXPECT_EQ(world.pose(3).position.y, 0.0f);
}

TEST(WorldBodies, TeleportMovesADynamicBodyAndKeepsItsVelocity) {
    World world(Vec2{0.0f, 0.0f});
    world.addBody(1, dynamicAt({}));
    world.addCollider(1, 1, square(0.5f));
    world.setVelocity(1, Vec2{1.0f, 0.0f});
    world.step(kStep);
    world.setPose(1, Pose{{10.0f, 4.0f}, 0.0f});
    EXPECT_EQ(world.pose(1).position, (Vec2{10.0f, 4.0f}));
    world.step(kStep);
    EXPECT_NEAR(world.pose(1).position.x, 10.02f, 1e-4f);
    EXPECT_NEAR(world.pose(1).position.y, 4.0f, 1e-5f);
}

TEST(WorldBodies, FrozenAxesKeepTheirPlaceAndLoseTheirSpeed) {
    World world;
    // Static ground sloping under the box would push it sideways.
    BodySettings ground;
    ground.type = BodyType::Static;
    ground.pose = Pose{{0.0f, -1.0f}, 0.3f};
    world.addBody(9, ground);
    world.addCollider(9, 9, square(5.0f));

    BodySettings s = dynamicAt({0.0f, 5.0f});
    s.constraints.freezePositionX = true;
    s.constraints.freezeRotation = true;
    world.addBody(1, s);
    world.addCollider(1, 1, square(0.5f));
    world.setVelocity(1, Vec2{4.0f, 0.0f});
    for (int i = 0; i < 200; ++i) world.step(kStep);
    EXPECT_EQ(world.pose(1).position.x, 0.0f);
    EXPECT_EQ(world.pose(1).angle, 0.0f);
    EXPECT_EQ(world.velocity(1).x, 0.0f);
    EXPECT_LT(world.pose(1).position.y, 5.0f);  // y is free: it fell onto the slope

    // Everything frozen: the simulation leaves it where it is.
    world.setConstraints(1, Constraints{true, true, true});
    const Pose held = world.pose(1);
    world.applyImpulse(1, Vec2{5.0f, 5.0f});
    for (int i = 0; i < 20; ++i) world.step(kStep);
    EXPECT_EQ(world.pose(1), held);

    // Released: it slides down the slope.
    world.setConstraints(1, Constraints{});
    EXPECT_FALSE(world.constraints(1).any());
    for (int i = 0; i < 50; ++i) world.step(kStep);
    EXPECT_NE(world.pose(1).position.x, held.position.x);
}

TEST(WorldBodies, BodyTypeChangeKeepsATouchingTriggerPairSilent) {
    // A nut resting on its tile as a kinematic trigger inside a fixed zone,
    // turned dynamic: the overlap goes on, so no exit and no second enter.
    World world(Vec2{0.0f, 0.0f});
    BodySettings zone;
    zone.type = BodyType::Static;
    world.addBody(1, zone);
    world.addCollider(1, 1, square(2.0f));
    BodySettings nut;
    nut.type = BodyType::Kinematic;
    world.addBody(2, nut);
    ColliderSettings trigger = square(0.2f);
    trigger.isTrigger = true;
    world.addCollider(2, 2, trigger);
    world.step(kStep);
    ASSERT_EQ(world.takeContacts().size(), 1u);
    world.setBodyType(2, BodyType::Dynamic);
    world.step(kStep);
    EXPECT_TRUE(world.takeContacts().empty());
    EXPECT_TRUE(world.touching(1, 2));
    world.setBodyType(2, BodyType::Kinematic);
    world.step(kStep);
    EXPECT_TRUE(world.takeContacts().empty());
    EXPECT_TRUE(world.touching(1, 2));
}

// Same scene, same inputs: the same positions to the last bit.
std::uint64_t simulateAndHash() {
    World world;
    BodySettings ground;
    ground.type = BodyType::Static;
    ground.pose.position = {0.0f, -1.0f};
    world.addBody(1000, ground);
    world.addCollider(1000, 1000, square(20.0f));
    for (int i = 0; i < 40; ++i) {
        BodySettings s = dynamicAt({static_cast<float>(i % 8) * 0.9f - 3.5f, 20.0f + static_cast<float>(i) * 0.7f});
        s.pose.angle = static_cast<float>(i) * 0.1f;
        world.addBody(static_cast<BodyKey>(i), s);
        ColliderSettings c;
        if (i % 3 == 0) c.shape = CircleShape{Vec2{}, 0.4f};
        if (i % 3 == 1) c.shape = BoxShape{Vec2{}, Vec2{0.4f, 0.3f}, 0.0f};
        if (i % 3 == 2) c.shape = CapsuleShape{Vec2{}, Vec2{0.5f, 1.0f}, CapsuleDirection::Vertical, 0.0f};
        world.addCollider(static_cast<ColliderKey>(i), static_cast<BodyKey>(i), c);
    }
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the raw bits
    auto mix = [&hash](float f) {
        hash ^= std::bit_cast<std::uint32_t>(f);
        hash *= 1099511628211ull;
    };
    for (int step = 0; step < 300; ++step) {
        if (step == 100) world.applyImpulse(7, Vec2{3.0f, 8.0f});
        world.step(kStep);
        world.takeContacts();
    }
    for (int i = 0; i < 40; ++i) {
        const Pose p = world.pose(static_cast<BodyKey>(i));
        mix(p.position.x);
        mix(p.position.y);
        mix(p.angle);
    }
    return hash;
}

TEST(WorldBodies, SameInputsGiveTheSamePositions) {
    const std::uint64_t first = simulateAndHash();
    EXPECT_EQ(simulateAndHash(), first);
    EXPECT_EQ(simulateAndHash(), first);
    // The value on Debian 12's Box2D 2.4.1, the same in debug, sanitizer and
    // release builds. A change means the simulation itself changed (the
    // library, the step, or the order bodies are handled in): look before
    // updating it.
    EXPECT_EQ(first, 0x963251647427aa83ull) << std::hex << first;
}

}  // namespace
}  // namespace platform::physics
