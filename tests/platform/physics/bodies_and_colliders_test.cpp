// Rigid bodies and colliders on scene objects: which body a collider rides,
// transforms and bodies moving each other, and the collider settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "physics_test_support.h"
#include "platform/core/log.h"
#include "platform/physics/physics2d.h"

namespace physics_test {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::physics::BodyType;
using platform::physics::CapsuleCollider2D;
using platform::physics::CapsuleDirection;
using platform::physics::CircleCollider2D;
using platform::physics::Constraints;
using platform::physics::ForceMode2D;

struct BodiesAndColliders : ::testing::Test, PhysicsSceneBase {
    // The box is 1 m thick and centred half a metre below topY, so its upper face lies exactly at
    // topY. With the default of 0, an object's resting height equals the distance from its centre
    // to its lowest point.
    platform::GameObject& ground(float topY = 0.0f) {
        platform::GameObject& g = object("ground", "Ground", {0.0f, topY - 0.5f});
        box(g, {40.0f, 1.0f});
        return g;
    }
};

TEST_F(BodiesAndColliders, ChildColliderRidesItsParentsBodyAndHearsItsOwnContacts) {
    ground();
    platform::GameObject& player = object("player", "Player", {0.0f, 4.0f});
    box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic).setConstraints(Constraints{false, false, true});
    // The ground sensor hangs 1 m below the player's centre.
    platform::GameObject& sensor = child("groundCheck", "theGroundCheck", player, {0.0f, -1.0f});
    box(sensor, {0.8f, 0.2f});
    step(150);

    // The body rests on the sensor's box (bottom at 1.1 m below the centre).
    EXPECT_NEAR(player.transform().position().y, 1.1f, 0.03f);
    // The child keeps its place 1 m below the player: 1.1 - 1 = 0.1, half the height of its own
    // box.
    EXPECT_NEAR(sensor.transform().position().y, 0.1f, 0.03f);
    EXPECT_EQ(physics.bodyCount(), 2u);  // the player's and the ground's own
    EXPECT_EQ(sensor.getComponent<platform::physics::BoxCollider2D>()->attachedRigidbody(),
              player.getComponent<platform::physics::Rigidbody2D>());
    // An entry names the object that hears the event, then the event, then the other object's
    // second string. The player owns the body but hears nothing, because its own box ends 0.5 m
    // below its centre and stays clear of the ground.
    EXPECT_EQ(journal, (Journal{"ground.collisionEnter:theGroundCheck", "groundCheck.collisionEnter:Ground"}));
}

TEST_F(BodiesAndColliders, ColliderMovesToARigidbodyAddedLaterAndBackWhenItGoes) {
    platform::GameObject& crate = object("crate", "crate", {0.0f, 5.0f});
    auto& crateBox = box(crate, {1.0f, 1.0f});
    step();
    // Without a Rigidbody2D the collider still takes part in the world, but reports no attached
    // body.
    EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
    EXPECT_EQ(crate.transform().position().y, 5.0f);  // static: stays

    auto& rb = body(crate, BodyType::Dynamic);
    step(10);
    EXPECT_EQ(crateBox.attachedRigidbody(), &rb);
    EXPECT_LT(crate.transform().position().y, 5.0f);

    scene->destroy(rb);
    step();  // the body goes at the end of this frame
    // Read only after the frame in which the body is removed, since the crate may still fall
    // during it. From here on the position must not change at all, hence the exact comparison.
    const float where = crate.transform().position().y;
    step(10);
    EXPECT_EQ(crateBox.attachedRigidbody(), nullptr);
    EXPECT_EQ(crate.transform().position().y, where);
    // What remains is the body that holds the collider without a Rigidbody2D; the removed one must
    // not linger.
    EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(BodiesAndColliders, ReparentingUnderABodyJoinsIt) {
    platform::GameObject& player = object("player", "Player", {0.0f, 0.0f});
    body(player, BodyType::Dynamic).setGravityScale(0.0f);
    platform::GameObject& magnet = object("playerMagnet", "playerMagnet", {3.0f, 0.0f});
    auto& area = box(magnet, {1.0f, 1.0f}, true);
    step();
    EXPECT_EQ(area.attachedRigidbody(), nullptr);
    // The collider was already live on its own, so changing the parent has to move it onto the
    // player's body without it being added again.
    magnet.transform().setParent(&player.transform());
    player.getComponent<platform::physics::Rigidbody2D>()->setVelocity(Vec2{2.0f, 0.0f});
    step(50);
    EXPECT_EQ(area.attachedRigidbody(), player.getComponent<platform::physics::Rigidbody2D>());
    // 50 steps of 0.02 s at 2 m/s move the player by 2 m, and the magnet rides along from 3 to 5.
    EXPECT_NEAR(player.transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(magnet.transform().position().x, 5.0f, 0.05f);
}

TEST_F(BodiesAndColliders, SettingADynamicBodysTransformTeleportsIt) {
    platform::GameObject& player = object("player", "Player", {0.0f, 0.0f});
    box(player, {1.0f, 1.0f});
    auto& rb = body(player, BodyType::Dynamic);
    rb.setGravityScale(0.0f);
    rb.setVelocity(Vec2{1.0f, 0.0f});
    step(10);
    // 10 steps at 1 m/s cover 0.2 m, so one step lasts 0.02 s. The expected distances in the other
    // tests rest on this.
    EXPECT_NEAR(player.transform().position().x, 0.2f, 1e-4f);
    player.transform().setPosition(Vec3{-1.88f, 2.0f, 0.0f});
    step();
    // The step continues from the new place: -1.88 + 1 × 0.02 = -1.86. The jump changes the
    // position but leaves the velocity alone.
    EXPECT_NEAR(rb.position().x, -1.86f, 1e-4f);
    EXPECT_NEAR(rb.position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(BodiesAndColliders, KinematicTileCarriesItsCollidersAndAFrozenDynamicChild) {
    // A banana hangs frozen on its tile until released.
    platform::GameObject& tile = object("tile", "tile", {0.0f, 0.0f});
    body(tile, BodyType::Kinematic);
    platform::GameObject& banana = child("banana", "banana", tile, {1.0f, 2.0f});
    box(banana, {0.3f, 0.3f}, true);
    auto& bananaBody = body(banana, BodyType::Dynamic);
    // With every constraint set, the banana does not fall although its body is dynamic, so its
    // only movement comes from its parent.
    bananaBody.setConstraints(Constraints{true, true, true});
    for (int i = 0; i < 20; ++i) {
        // The tile is moved through its transform, not by a velocity: 20 moves of -0.1 m add up to
        // -2 m, which takes the banana from x = 1 to -1 with its height unchanged.
        tile.transform().translate(Vec3{-0.1f, 0.0f, 0.0f});
        step();
    }
    EXPECT_NEAR(banana.transform().position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(banana.transform().position().y, 2.0f, 1e-5f);

    // The constraints must go before the impulse, so that the push acts on a body that is free to
    // move.
    bananaBody.releaseConstraints();
    bananaBody.addForce(Vec2{-3.0f, -2.0f}, ForceMode2D::Impulse);
    step(10);
    EXPECT_LT(banana.transform().position().y, 1.0f);
    EXPECT_FALSE(bananaBody.constraints().any());
}

TEST_F(BodiesAndColliders, KinematicBodyWithAVelocityMovesItsTransform) {
    // A flying nut: kinematic, steered by setting its velocity.
    platform::GameObject& nut = object("nut", "nut", {0.0f, 0.0f});
    auto& rb = body(nut, BodyType::Kinematic);
    rb.setVelocity(Vec2{-20.0f, 0.0f});
    step(5);
    // 5 steps of 0.02 s at -20 m/s make -2 m.
    EXPECT_NEAR(nut.transform().position().x, -2.0f, 1e-4f);
    // Compared exactly because gravity does not act on a kinematic body.
    EXPECT_EQ(nut.transform().position().y, 0.0f);
}

TEST_F(BodiesAndColliders, JumpImpulseDependsOnTheMassSetting) {
    platform::GameObject& player = object("player", "Player", {0.0f, 0.0f});
    box(player, {1.0f, 1.0f});
    auto& rb = body(player, BodyType::Dynamic);
    rb.setMass(2.0f);
    rb.setGravityScale(3.0f);
    step();
    // The first step has already given the body some falling speed. Clearing it lets the impulse
    // start from zero.
    rb.setVelocity(Vec2{rb.velocity().x, 0.0f});
    rb.addForce(Vec2{0.0f, 18.5f}, ForceMode2D::Impulse);
    // An impulse changes the velocity by impulse / mass, 18.5 / 2 = 9.25, and can be read back at
    // once without a step between. The gravity scale has no part in it.
    EXPECT_NEAR(rb.velocity().y, 9.25f, 1e-4f);
    EXPECT_NEAR(rb.mass(), 2.0f, 1e-5f);
    EXPECT_EQ(rb.gravityScale(), 3.0f);
}

TEST_F(BodiesAndColliders, SettingsGivenBeforeTheBodyExistsApply) {
    platform::GameObject& player = scene->createObject("player");
    {
        // Type, velocity and size are all given while the object is still being built, so the
        // components must keep them and apply them once the body is made.
        platform::Scene::BuildScope building(*scene);
        auto& rb = player.addComponent<platform::physics::Rigidbody2D>();
        rb.setBodyType(BodyType::Kinematic);
        rb.setVelocity(Vec2{0.0f, 3.0f});
        player.addComponent<platform::physics::BoxCollider2D>().setSize(Vec2{2.0f, 2.0f});
    }
    step(10);
    // 10 steps of 0.02 s at 3 m/s make 0.6 m. Had the body stayed dynamic, gravity would have
    // pulled it off this value.
    EXPECT_NEAR(player.transform().position().y, 0.6f, 1e-4f);
    // Asks the physics world through the body's key, which shows that the type reached the
    // simulation and not just the component.
    EXPECT_EQ(physics.world().bodyType(player.getComponent<platform::physics::Rigidbody2D>()->bodyKey()),
              BodyType::Kinematic);
}

TEST_F(BodiesAndColliders, BoxOffsetAndObjectScaleShapeTheCollider) {
    ground();
    platform::GameObject& crate = object("crate", "crate", {0.0f, 3.0f});
    crate.transform().setLocalScale(Vec3{2.0f, 2.0f, 1.0f});
    auto& b = box(crate, {1.0f, 0.5f});
    // The object's scale applies to the offset as well as to the size: at scale 2 the box measures
    // 2 × 1 m and its centre sits 0.5 m below the object's.
    b.setOffset(Vec2{0.0f, -0.25f});
    body(crate, BodyType::Dynamic).setConstraints(Constraints{false, false, true});
    step(150);
    // Bottom of the box: centre + 2 × (-0.25 - 0.25) = centre - 1.
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
}

TEST_F(BodiesAndColliders, CircleRadiusChangeTakesEffect) {
    ground();
    platform::GameObject& ball = object("ball", "ball", {0.0f, 3.0f});
    auto& c = ball.addComponent<CircleCollider2D>();
    c.setRadius(0.25f);
    body(ball, BodyType::Dynamic);
    step(100);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
    // The ball is at rest when it grows, so the new circle starts about 0.75 m deep in the ground.
    // It has to be pushed out until its centre is one radius, 1 m, above the surface.
    c.setRadius(1.0f);
    step(100);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
}

TEST_F(BodiesAndColliders, BouncinessSetOnALiveColliderMakesItBounce) {
    ground();
    platform::GameObject& ball = object("ball", "ball", {0.0f, 3.0f});
    auto& c = ball.addComponent<CircleCollider2D>();
    c.setRadius(0.25f);
    auto& rb = body(ball, BodyType::Dynamic);
    // One step makes the collider live first, so the new bounciness has to reach a shape already
    // in the world.
    step();
    c.setBounciness(0.8f);
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 120; ++i) {
        step();
        // An upward speed counts as a bounce only after a contact was recorded. Heights are
        // collected from then on, since the fall starts at 3 m and would pass the 1 m check
        // without any bounce.
        if (!journal.empty() && rb.velocity().y > 0.0f) bounced = true;
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball.transform().position().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highestAfterBounce, 1.0f);
}

TEST_F(BodiesAndColliders, CapsuleSizeDirectionAndEnabling) {
    ground();
    // The running cave man: its capsule is switched on when it starts.
    platform::GameObject& caveMan = object("caveMan", "caveMan", {0.0f, 4.0f});
    auto& capsule = caveMan.addComponent<CapsuleCollider2D>();
    capsule.setSize(Vec2{0.5f, 2.0f});
    // A disabled collider must not touch anything, so the body falls past the ground without an
    // entry in the journal.
    capsule.setEnabled(false);
    body(caveMan, BodyType::Dynamic).setConstraints(Constraints{false, false, true});
    step(60);
    EXPECT_LT(caveMan.transform().position().y, -1.0f);  // no collider: falls through
    EXPECT_TRUE(journal.empty());

    caveMan.transform().setPosition(Vec3{0.0f, 4.0f, 0.0f});
    // Removes the speed gathered in the first fall, so the second drop starts from rest.
    caveMan.getComponent<platform::physics::Rigidbody2D>()->setVelocity(Vec2{});
    capsule.setEnabled(true);
    step(150);
    EXPECT_NEAR(caveMan.transform().position().y, 1.0f, 0.03f);  // stands on its 2 m height
    EXPECT_EQ(count(journal, "caveMan.collisionEnter:Ground"), 1);

    capsule.setDirection(CapsuleDirection::Horizontal);
    // Both settings change on a standing, live capsule. Its half height goes from 1 m to 0.25 m,
    // which is the resting height expected below.
    capsule.setSize(Vec2{2.0f, 0.5f});
    step(150);
    // Lying down, its bottom is 0.75 m above the ground: it parts from the
    // ground, falls, and lands again.
    EXPECT_NEAR(caveMan.transform().position().y, 0.25f, 0.03f);
    // The journal covers the whole test: landing upright, parting when the shape changes and
    // landing again make two enters and one exit.
    EXPECT_EQ(count(journal, "caveMan.collisionExit:Ground"), 1);
    EXPECT_EQ(count(journal, "caveMan.collisionEnter:Ground"), 2);
}

TEST_F(BodiesAndColliders, SeveralCollidersOnOneObjectEachTouch) {
    ground();
    platform::GameObject& cart = object("cart", "cart", {0.0f, 2.0f});
    auto& left = box(cart, {0.5f, 0.5f});
    // With centres at -1 and 1, the two half-metre boxes leave a gap of 1.5 m, so each meets the
    // ground by itself.
    left.setOffset(Vec2{-1.0f, 0.0f});
    auto& right = box(cart, {0.5f, 0.5f});
    right.setOffset(Vec2{1.0f, 0.0f});
    body(cart, BodyType::Dynamic).setConstraints(Constraints{false, false, true});
    step(100);
    // Two colliders, two pairs: the object hears both.
    EXPECT_EQ(count(journal, "cart.collisionEnter:Ground"), 2);
    EXPECT_EQ(count(journal, "ground.collisionEnter:cart"), 2);
    // The ground is looked up by name because the reference returned by ground() was not kept.
    EXPECT_TRUE(left.isTouching(*physics_test::PhysicsSceneBase::scene->find("ground")
                                      ->getComponent<platform::physics::BoxCollider2D>()));
}

TEST_F(BodiesAndColliders, LayerChangeOfAnObjectReachesItsColliders) {
    ground();
    platform::GameObject& player = object("player", "Player", {0.0f, 2.0f});
    box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic);
    platform::physics::ignoreLayerCollision(engine, 5, 0);
    // The layer is changed after the box and body were added, so the new value has to reach a
    // collider that already exists. The ground was never given a layer and is matched here as
    // layer 0.
    player.setLayer(5);
    step(60);
    // The ground's surface is at 0, so a height below -2 means that the player went through it.
    EXPECT_LT(player.transform().position().y, -2.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(BodiesAndColliders, GravityIsASceneSetting) {
    platform::physics::setGravity(engine, Vec2{0.0f, -20.0f});
    EXPECT_EQ(platform::physics::gravity(engine), (Vec2{0.0f, -20.0f}));
    platform::GameObject& stone = object("stone", "rock", {0.0f, 0.0f});
    auto& rb = body(stone, BodyType::Dynamic);
    step(50);
    // 50 steps of 0.02 s make one second, and at -20 m/s² that gives -20 m/s. The body has no
    // collider and needs none in order to fall.
    EXPECT_NEAR(rb.velocity().y, -20.0f, 1e-3f);
}

TEST(PhysicsWithoutModule, ComponentsStayInertAndSayWhy) {
    platform::log::Capture capture;
    platform::Engine::Settings settings;
    settings.headless = true;
    settings.seed = 1;
    // No physics module is created for this engine. Adding and setting the components must still
    // work without a crash.
    platform::Engine engine(settings);
    engine.scenes().add("empty", [](platform::Scene&) {});
    engine.scenes().load("empty");
    platform::GameObject& o = engine.scenes().active()->createObject("crate");
    auto& rb = o.addComponent<platform::physics::Rigidbody2D>();
    o.addComponent<platform::physics::BoxCollider2D>();
    rb.setVelocity(Vec2{1.0f, 0.0f});
    for (int i = 0; i < 5; ++i) engine.runFrame(0.02);
    // With physics, 5 frames of 0.02 s at 1 m/s would have moved the crate by 0.1 m; here it must
    // stay exactly at 0.
    EXPECT_EQ(o.transform().position().x, 0.0f);
    EXPECT_TRUE(capture.contains("runs no physics"));
    platform::physics::ignoreLayerCollision(engine, 3, 0);
    // With no physics world to hold the rule, the call above has no effect and the pair still
    // reads as not ignored.
    EXPECT_FALSE(platform::physics::getIgnoreLayerCollision(engine, 3, 0));
}

// The same scene run twice gives the same positions to the last bit.
std::uint64_t runSceneAndHash() {
    // Each call builds its own scene, so nothing from an earlier run can influence the next one.
    PhysicsSceneBase s;
    platform::GameObject& g = s.object("ground", "Ground", {0.0f, -1.0f});
    PhysicsSceneBase::box(g, {40.0f, 2.0f});
    std::vector<platform::GameObject*> crates;
    // The crates start in six columns from x = -2.5 to 2.5, each 0.6 m higher than the one before,
    // from 2 m up to 19.4 m. Every one has a different rotation, so they tumble and collide, and a
    // small difference in the order of solving would spread.
    for (int i = 0; i < 30; ++i) {
        platform::GameObject& c =
            s.object("crate", "crate", {static_cast<float>(i % 6) - 2.5f, 2.0f + static_cast<float>(i) * 0.6f});
        c.transform().setRotation(static_cast<float>(i) * 7.0f);
        PhysicsSceneBase::box(c, {0.6f, 0.4f});
        PhysicsSceneBase::body(c, BodyType::Dynamic);
        crates.push_back(&c);
    }
    s.step(200);
    std::uint64_t hash = 1469598103934665603ull;
    for (const platform::GameObject* c : crates) {
        for (float f : {c->transform().position().x, c->transform().position().y, c->transform().rotation()}) {
            // Mixes in the bits of the float, not a rounded value, so a difference in the last bit
            // changes the input. Multiplying after each value makes the order of the values count
            // as well.
            hash ^= std::bit_cast<std::uint32_t>(f);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

TEST(PhysicsDeterminism, SameSceneSamePositionsHash) {
    const std::uint64_t first = runSceneAndHash();
    // The two runs are compared with each other and not with a stored number, so a deliberate
    // change to the physics does not break the test; only a run that cannot be repeated does.
    EXPECT_EQ(runSceneAndHash(), first);
}

}  // namespace
}  // namespace physics_test
