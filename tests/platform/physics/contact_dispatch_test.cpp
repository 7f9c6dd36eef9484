// Contacts reach the components of both objects, after the physics step,
// once per pair for the start and once for the end.

#include <gtest/gtest.h>

#include "physics_test_support.h"
#include "platform/physics/physics2d.h"

namespace physics_test {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::physics::BodyType;

struct ContactDispatch : ::testing::Test, PhysicsSceneBase {
    platform::GameObject& ground() {
        platform::GameObject& g = object("ground", "Ground", {0.0f, -0.5f});
        box(g, {40.0f, 1.0f});
        return g;
    }
};

// Notes the object's height when it hears a contact.
class HeightAtContact : public platform::Component {
public:
    void onCollisionEnter(const platform::Contact&) override { heights.push_back(transform().position().y); }
    void fixedUpdate() override { ++fixedSteps; }
    std::vector<float> heights;
    int fixedSteps = 0;
};

TEST_F(ContactDispatch, LandingIsHeardOnceByBothSidesAfterTheStep) {
    ground();
    platform::GameObject& player = object("player", "Player", {0.0f, 3.0f});
    box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic);
    auto& probe = player.addComponent<HeightAtContact>();
    EXPECT_TRUE(journal.empty());

    step(100);
    // Both sides of a solid contact, in the order their colliders were made.
    EXPECT_EQ(journal, (Journal{"ground.collisionEnter:Player", "player.collisionEnter:Ground"}));
    // The handler ran after the step had moved the body and its transform:
    // the box was already resting on the ground when it heard the landing.
    ASSERT_EQ(probe.heights.size(), 1u);
    EXPECT_NEAR(probe.heights[0], 0.5f, 0.05f);
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactDispatch, LeavingIsHeardOnceByBothSides) {
    ground();
    platform::GameObject& player = object("player", "Player", {0.0f, 0.5f});
    box(player, {1.0f, 1.0f});
    auto& rb = body(player, BodyType::Dynamic);
    step(5);
    journal.clear();
    rb.addForce(Vec2{0.0f, 30.0f}, platform::physics::ForceMode2D::Impulse);
    step(20);
    EXPECT_EQ(journal, (Journal{"ground.collisionExit:Player", "player.collisionExit:Ground"}));
}

TEST_F(ContactDispatch, TriggerIsHeardAsTriggerAndLetsTheBodyThrough) {
    platform::GameObject& nut = object("nut", "nut", {0.0f, 0.0f});
    box(nut, {1.0f, 0.2f}, true);
    platform::GameObject& player = object("player", "Player", {0.0f, 2.0f});
    box(player, {0.5f, 0.5f});
    body(player, BodyType::Dynamic);
    step(60);
    EXPECT_EQ(journal, (Journal{"nut.triggerEnter:Player", "player.triggerEnter:nut", "nut.triggerExit:Player",
                                "player.triggerExit:nut"}));
    EXPECT_LT(player.transform().position().y, -2.0f);
}

TEST_F(ContactDispatch, TriggerRidingAKinematicTileReachesAFixedCheck) {
    // A tile (kinematic, moved by its transform) carries its end marker into
    // the fixed check object: two non-dynamic bodies, reported all the same.
    platform::GameObject& check = object("check", "tileEndCheck", {0.0f, 0.0f});
    box(check, {0.5f, 4.0f});
    platform::GameObject& tile = object("tile", "tile", {6.0f, 0.0f});
    body(tile, BodyType::Kinematic);
    platform::GameObject& marker = child("marker", "tileEnd", tile, {-1.0f, 0.0f});
    box(marker, {0.2f, 0.2f}, true);

    for (int i = 0; i < 100; ++i) {
        tile.transform().translate(Vec3{-0.1f, 0.0f, 0.0f});
        step();
    }
    EXPECT_EQ(count(journal, "check.triggerEnter:tileEnd"), 1);
    EXPECT_EQ(count(journal, "marker.triggerEnter:tileEndCheck"), 1);
    EXPECT_EQ(count(journal, "check.triggerExit:tileEnd"), 1);
    EXPECT_EQ(count(journal, "marker.triggerExit:tileEndCheck"), 1);
    EXPECT_EQ(journal.size(), 4u);
    // The tile itself has no collider and hears nothing.
    EXPECT_EQ(count(journal, "tile.triggerEnter:tileEndCheck"), 0);
}

TEST_F(ContactDispatch, SolidHazardOnATileEntersAFixedTriggerZone) {
    platform::GameObject& zone = object("zone", "nutIntial", {0.0f, 0.0f});
    box(zone, {1.0f, 1.0f}, true);
    platform::GameObject& tile = object("tile", "tile", {5.0f, 0.0f});
    platform::GameObject& bear = child("bear", "bear", tile, {0.0f, 0.0f});  // no body anywhere: static
    box(bear, {1.0f, 1.0f});
    for (int i = 0; i < 30; ++i) {
        tile.transform().translate(Vec3{-0.2f, 0.0f, 0.0f});
        step();
    }
    EXPECT_EQ(count(journal, "bear.triggerEnter:nutIntial"), 1);
    EXPECT_EQ(count(journal, "zone.triggerEnter:bear"), 1);
}

TEST_F(ContactDispatch, TriggerSideHearsTheContactFirst) {
    // The hazard counts the touch before the player reacts to it.
    platform::GameObject& player = object("player", "Player", {0.0f, 0.0f});
    box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic).setGravityScale(0.0f);
    platform::GameObject& bear = object("bear", "bear", {0.5f, 0.0f});
    box(bear, {1.0f, 1.0f}, true);
    step();
    EXPECT_EQ(journal, (Journal{"bear.triggerEnter:Player", "player.triggerEnter:bear"}));
}

TEST_F(ContactDispatch, ContactCarriesTheOtherObjectTagSortingOrderAndCollider) {
    physics.setSortingOrderLookup([](const platform::GameObject& o) { return o.name() == "bear" ? 3 : 0; });
    platform::GameObject& player = object("player", "Player", {0.0f, 0.0f});
    auto& playerBox = box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic).setGravityScale(0.0f);
    platform::GameObject& bear = object("bear", "bear", {0.5f, 0.0f});
    auto& bearBox = box(bear, {1.0f, 1.0f}, true);
    step();
    const platform::Contact& heardByPlayer = player.getComponent<ContactLog>()->last;
    EXPECT_EQ(heardByPlayer.other.get(), &bear);
    EXPECT_EQ(heardByPlayer.otherTag, "bear");
    EXPECT_EQ(heardByPlayer.otherSortingOrder, 3);
    EXPECT_EQ(heardByPlayer.otherCollider, &bearBox);
    const platform::Contact& heardByBear = bear.getComponent<ContactLog>()->last;
    EXPECT_EQ(heardByBear.other.get(), &player);
    EXPECT_EQ(heardByBear.otherSortingOrder, 0);
    EXPECT_EQ(heardByBear.otherCollider, &playerBox);
}

// Removes the nuts it touches, as the player does, and jumps away.
class Collector : public platform::Component {
public:
    void onTriggerEnter(const platform::Contact& c) override {
        if (c.otherTag == "nut" && c.other) destroy(*c.other);
        transform().setPosition(Vec3{50.0f, 50.0f, 0.0f});
    }
};

TEST_F(ContactDispatch, DestroyInAHandlerKeepsTheOtherSideAndSilencesTheRest) {
    platform::GameObject& player = object("player", "Player", {0.0f, 0.0f});
    box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic).setGravityScale(0.0f);
    player.addComponent<Collector>();
    platform::GameObject& nut = object("nut", "nut", {0.3f, 0.0f});
    box(nut, {0.5f, 0.5f}, true);
    platform::GameObject& jewel = object("jewel", "jewel", {-0.3f, 0.0f});
    box(jewel, {0.5f, 0.5f}, true);
    const platform::Ref<platform::GameObject> nutRef = nut.ref();

    // Two fixed steps in this frame. In the first the player touches both and
    // removes the nut: the nut still hears that contact (its own handler
    // counts the point). In the second the player has jumped away: the jewel
    // pair ends, the nut pair says nothing more.
    engine.runFrame(0.04);
    EXPECT_EQ(count(journal, "nut.triggerEnter:Player"), 1);
    EXPECT_EQ(count(journal, "player.triggerEnter:nut"), 1);
    EXPECT_EQ(count(journal, "jewel.triggerEnter:Player"), 1);
    EXPECT_EQ(count(journal, "player.triggerEnter:jewel"), 1);
    EXPECT_EQ(count(journal, "jewel.triggerExit:Player"), 1);
    EXPECT_EQ(count(journal, "player.triggerExit:jewel"), 1);
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_FALSE(nutRef);  // gone at the end of the frame
    EXPECT_TRUE(jewel.activeInHierarchy());
    step(3);
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(physics.colliderCount(), 2u);
}

TEST_F(ContactDispatch, DisabledColliderSendsNoFurtherEvents) {
    ground();
    platform::GameObject& player = object("player", "Player", {0.0f, 0.5f});
    auto& playerBox = box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic).setGravityScale(0.0f);
    step();
    ASSERT_EQ(journal.size(), 2u);
    journal.clear();

    playerBox.setEnabled(false);
    step(5);
    EXPECT_TRUE(journal.empty());  // no exit for a switched-off collider
    playerBox.setEnabled(true);
    step();
    EXPECT_EQ(journal, (Journal{"ground.collisionEnter:Player", "player.collisionEnter:Ground"}));
    journal.clear();

    // Hiding the object does the same.
    player.setActive(false);
    step(3);
    EXPECT_TRUE(journal.empty());
    player.setActive(true);
    step();
    EXPECT_EQ(count(journal, "player.collisionEnter:Ground"), 1);
}

// Switches its own collider off at its first contact (the dolphin at its
// activation zone): a second contact of the same step goes unheard.
class SwitchOffOnContact : public platform::Component {
public:
    void onTriggerEnter(const platform::Contact&) override {
        gameObject().getComponent<platform::physics::BoxCollider2D>()->setEnabled(false);
    }
};

TEST_F(ContactDispatch, ColliderDisabledByAnEarlierHandlerMissesLaterContactsOfTheStep) {
    platform::GameObject& dolphin = object("dolphin", "dolphin", {0.0f, 0.0f});
    box(dolphin, {1.0f, 1.0f}, true);
    body(dolphin, BodyType::Dynamic).setGravityScale(0.0f);
    dolphin.addComponent<SwitchOffOnContact>();
    platform::GameObject& zone = object("zone", "zone", {0.2f, 0.0f});
    box(zone, {1.0f, 1.0f});
    platform::GameObject& other = object("other", "other", {-0.2f, 0.0f});
    box(other, {1.0f, 1.0f});
    step(3);
    // One of the two pairs was heard by both sides; the other not at all.
    ASSERT_EQ(journal.size(), 2u);
    const bool zoneFirst = journal[0] == "dolphin.triggerEnter:zone" && journal[1] == "zone.triggerEnter:dolphin";
    const bool otherFirst =
        journal[0] == "dolphin.triggerEnter:other" && journal[1] == "other.triggerEnter:dolphin";
    EXPECT_TRUE(zoneFirst || otherFirst) << journal[0] << " / " << journal[1];
}

// The player's first trigger contact switches off layers 3 and 0.
class IgnoreLayersOnTrigger : public platform::Component {
public:
    void onTriggerEnter(const platform::Contact&) override {
        platform::physics::ignoreLayerCollision(engine(), 3, 0);
    }
};

TEST_F(ContactDispatch, IgnoringLayersEndsAnExistingTouchingPair) {
    platform::GameObject& g = ground();
    platform::GameObject& player = object("player", "Player", {0.0f, 0.5f});
    player.setLayer(3);
    box(player, {1.0f, 1.0f});
    body(player, BodyType::Dynamic);
    player.addComponent<IgnoreLayersOnTrigger>();
    platform::GameObject& marker = object("marker", "startParticle", {3.0f, 0.5f});
    box(marker, {0.5f, 0.5f}, true);
    step(5);
    ASSERT_EQ(count(journal, "player.collisionEnter:Ground"), 1);
    EXPECT_FALSE(platform::physics::getIgnoreLayerCollision(engine, 0, 3));

    marker.transform().setPosition(Vec3{0.0f, 0.5f, 0.0f});  // the player meets a trigger
    step();
    EXPECT_TRUE(platform::physics::getIgnoreLayerCollision(engine, 0, 3));
    step();
    EXPECT_EQ(count(journal, "player.collisionExit:Ground"), 1);
    EXPECT_EQ(count(journal, "ground.collisionExit:Player"), 1);
    step(60);
    EXPECT_LT(player.transform().position().y, g.transform().position().y - 2.0f);
    EXPECT_EQ(count(journal, "player.collisionEnter:Ground"), 1);
}

}  // namespace
}  // namespace physics_test
