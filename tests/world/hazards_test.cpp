// The hazard kinds: what starts them, how they move, what removes them, and
// which count their contacts with the player towards the next interstitial.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "hub/ads/interstitial_ad_manager.h"
#include "support/logged_errors.h"
#include "world/hazards/hazard_members.h"
#include "world_test_support.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec2;

// Runs one table of hazard kinds through shared tests, so each row states what its kind should do
// and the loops check it. The fixture adds a hazard to a loaded run, then a tagged zone or the
// player touches it, and after two frames the tests read its motion, sounds, survival and the
// stored AdCounter. Kinds with special starts or lifetimes have tests of their own. AdCounter
// lives in the store and not in the run, so tests that depend on its value set it before loadRun.
struct Kind {
    const char* name;
    std::function<game::Hazard&(GameObject&)> add;
    const char* startTag;  // "" for none reachable by a trigger
    bool sound;            // the start plays the hazard's sound
    bool moves;            // startMoving after the start
    Vec2 glidePerSecond;   // without a throw
    // Thrown kinds get a body and are checked by velocity; the others are checked by the distance
    // they glide.
    bool thrown;
    Vec2 impulse;
    // The first two flags stand for the tags deathPointEndTile and deathPoint. The third tells
    // whether a contact with the player changes AdCounter.
    bool removedAtEndTile, removedAtDeathPoint, countsForAds;
};

// Hands back the new component as its base type, so that one function signature fits every row of
// the table.
template <class T>
game::Hazard& add(GameObject& o) {
    return o.addComponent<T>();
}

// Tests pick rows by position, such as 1 for the bat, 2 for the bear, 8 and 9 for the fires and 14
// and 15 for the falling and rising objects. A row inserted or moved before these changes what
// those tests run on; new rows belong at the end.
const Kind kinds[] = {
    {"bananaMovement", add<game::bananaMovement>, "nutInital2", false, true, {}, true, {-3.0f, -2.0f}, true, true, true},
    {"batMovement", add<game::batMovement>, "nutIntial", true, true, {-5.0f, 0.0f}, false, {}, true, false, true},
    {"bearMovement", add<game::bearMovement>, "nutIntial", true, true, {-6.0f, 0.0f}, false, {}, true, false, true},
    {"bearMovement1", add<game::bearMovement1>, "nutIntial", true, true, {}, false, {}, true, false, true},
    {"caveManMovement", add<game::caveManMovement>, "nutIntial", true, true, {-5.0f, 0.0f}, false, {}, true, false, true},
    {"deathMovement", add<game::deathMovement>, "", false, false, {}, false, {}, false, false, true},
    {"dolphinMovement", add<game::dolphinMovement>, "nutInital2", false, true, {}, true, {-5.0f, 0.25f}, true, true, false},
    {"eagleMOvement", add<game::eagleMOvement>, "nutIntial", true, true, {-5.0f, 0.0f}, false, {}, true, false, true},
    {"fireMovement", add<game::fireMovement>, "nutIntial", true, true, {0.0f, 2.0f}, false, {}, true, false, true},
    {"fireMovement1", add<game::fireMovement1>, "nutInital2", true, true, {}, true, {-5.0f, 17.2f}, true, true, true},
    {"monkeyMovement", add<game::monkeyMovement>, "nutIntial", true, true, {}, false, {}, false, false, false},
    {"rockMovement", add<game::rockMovement>, "nutIntial", true, false, {}, false, {}, true, false, true},
    {"seagullMovement", add<game::seagullMovement>, "nutIntial", true, true, {-6.0f, 0.0f}, false, {}, true, false, false},
    {"caveManMovement1", add<game::caveManMovement1>, "objectInitial2", true, true, {7.0f, 0.0f}, false, {}, true, false, true},
    {"fallingMovement", add<game::fallingMovement>, "", false, true, {0.0f, -3.0f}, false, {}, false, false, false},
    {"raisingMovement", add<game::raisingMovement>, "", false, true, {0.0f, 3.0f}, false, {}, false, false, false},
    {"ballMovement", add<game::ballMovement>, "", true, true, {}, true, {-0.5f, 10.0f}, true, true, true},
};

// Hazards and zones are both built as triggers at a given point, so placing a zone on a hazard is
// enough to make them touch. Each is added by its own build call after loadRun.
class HazardsTest : public world_test::WorldTest {
protected:
    // A hazard of `kind` with its sound, a trigger drawn at `sortingOrder`, and a
    // free body for the thrown kinds (no gravity: the throw alone moves it).
    Ref<GameObject> hazard(const Kind& kind, Vec2 at, int sortingOrder = 0, const char* tag = "Untagged") {
        Ref<GameObject> made;
        build([&](platform::Scene& s) {
            GameObject& h = trigger(s, kind.name, tag, at, {0.6f, 0.6f}, sortingOrder);
            if (kind.thrown) {
                auto& body = h.addComponent<platform::physics::Rigidbody2D>();
                body.setGravityScale(0.0f);
                // With a mass of 1 an impulse equals the change in velocity, so the table's
                // impulse can be compared with the velocity directly.
                body.setMass(1.0f);
                // The banana hangs on its tree until it is let go.
                if (std::string(kind.name) == "bananaMovement")
                    body.setConstraints({.freezePositionX = true, .freezePositionY = true, .freezeRotation = true});
            }
            // The capsule starts switched off, so finding it enabled later proves that the running
            // cave man's start switched it on.
            h.addComponent<platform::physics::CapsuleCollider2D>().setEnabled(false);
            game::Hazard& component = kind.add(h);
            component.playSound = sound(s, std::string(kind.name) + "Sound");
            made = h.ref();
        });
        return made;
    }
    // Looks the component up by its base type, which works for every kind. The hazard must still
    // be alive.
    game::Hazard& component(const Ref<GameObject>& h) const { return *h->getComponent<game::Hazard>(); }
    void zone(const char* tag, Vec2 at) {
        build([&](platform::Scene& s) { trigger(s, std::string("zone ") + tag, tag, at, {1.0f, 8.0f}); });
    }
    // Lets every member run one trigger contact with a collider of `tag` in a fresh run.
    void startsFor(const Kind& kind, Ref<GameObject>& h, Vec2 at) {
        h = hazard(kind, at);
        // Kinds with an empty tag get no zone, and the caller has to bring about their contact in
        // another way.
        if (*kind.startTag != '\0') zone(kind.startTag, at);
    }
};

TEST_F(HazardsTest, EachKindStartsOnItsOwnContactWithItsSoundAndMotion) {
    for (const Kind& kind : kinds) {
        // The ball needs ground to start on and has its own test; deathMovement has no start at
        // all.
        if (std::string(kind.name) == "ballMovement" || std::string(kind.name) == "deathMovement") continue;
        SCOPED_TRACE(kind.name);
        loadRun();
        // The falling and rising objects start when the player touches them.
        const bool byPlayer = *kind.startTag == '\0';
        // Kinds started by touch go to the origin, where the player stands. The rest go 40 units
        // off, so that only their zone can start them.
        const Vec2 at = byPlayer ? Vec2{0.0f, 0.0f} : Vec2{40.0f, 0.0f};
        Ref<GameObject> h;
        startsFor(kind, h, at);
        frames(2);
        ASSERT_TRUE(alive(h));
        EXPECT_EQ(component(h).startMoving, kind.moves);
        EXPECT_EQ(plays(std::string(kind.name) + "Sound"), kind.sound ? 1 : 0);
        if (kind.thrown) {
            const auto* body = h->getComponent<platform::physics::Rigidbody2D>();
            EXPECT_NEAR(body->velocity().x, kind.impulse.x, 1e-3f);
            EXPECT_NEAR(body->velocity().y, kind.impulse.y, 1e-3f);
            continue;
        }
        const platform::Vec3 from = h->transform().position();
        seconds(0.5);
        const platform::Vec3 moved = h->transform().position() - from;
        // Half a second covers half the glide, so the bat at -5 moves -2.5. Rows with an empty
        // glide, such as monkeyMovement, must stay in place although startMoving is true.
        EXPECT_NEAR(moved.x, kind.glidePerSecond.x * 0.5f, 0.02f);
        EXPECT_NEAR(moved.y, kind.glidePerSecond.y * 0.5f, 0.02f);
    }
}

TEST_F(HazardsTest, StartingAgainPlaysTheSoundAgainAndThrowsAgain) {
    loadRun();
    const Kind& bat = kinds[1];
    const Ref<GameObject> h = hazard(bat, {40.0f, 0.0f});
    zone("nutIntial", {40.0f, 0.0f});
    frames(2);
    zone("nutIntial", {40.0f, 0.0f});  // a second zone reached while still gliding
    frames(2);
    EXPECT_EQ(plays("batMovementSound"), 2);
    const float x0 = h->transform().position().x;
    seconds(0.5);
    // A second start must not add to the glide: twice the speed would give -5 here.
    EXPECT_NEAR(h->transform().position().x - x0, -2.5f, 0.02f) << "still at 5";

    const Kind& fireBall = kinds[9];
    const Ref<GameObject> ball = hazard(fireBall, {-40.0f, 0.0f});
    zone("nutInital2", {-40.0f, 0.0f});
    frames(2);
    // The ball has climbed about 0.57 in two frames (17.2 * 2 / 60), still well inside a zone 8
    // units tall.
    zone("nutInital2", {-40.0f, 0.0f});
    frames(2);
    // The second impulse adds to the first because no gravity has slowed the ball: 17.2 + 17.2 =
    // 34.4.
    EXPECT_NEAR(ball->getComponent<platform::physics::Rigidbody2D>()->velocity().y, 2.0f * 17.2f, 1e-2f);
}

TEST_F(HazardsTest, TheStartActionsOfBananaDolphinAndRunningCaveMan) {
    loadRun();
    Ref<GameObject> banana, dolphin, caveMan;
    // The three stand 20 units apart, so each zone reaches just its own hazard.
    startsFor(kinds[0], banana, {40.0f, 0.0f});
    startsFor(kinds[6], dolphin, {60.0f, 0.0f});
    startsFor(kinds[13], caveMan, {80.0f, 0.0f});
    frames(2);
    EXPECT_FALSE(banana->getComponent<platform::physics::Rigidbody2D>()->constraints().any()) << "free to fall";
    EXPECT_FALSE(dolphin->getComponent<platform::physics::CapsuleCollider2D>()->enabled());
    EXPECT_TRUE(caveMan->getComponent<platform::physics::CapsuleCollider2D>()->enabled());
    // The hazard was built at order 0, so the 3 comes from the start. The bear that kills the
    // player in a later test is drawn at 3 too.
    EXPECT_EQ(caveMan->getComponent<platform::render::SpriteRenderer>()->sortingOrder(), 3) << "deadly now";
}

TEST_F(HazardsTest, KillZonesRemoveTheKindsThatLeaveByThem) {
    for (const Kind& kind : kinds) {
        // Every kind meets both tags, so surviving is checked as well as removal: the bat goes at
        // deathPointEndTile but stays at deathPoint, and the banana goes at both.
        for (const char* tag : {"deathPointEndTile", "deathPoint"}) {
            SCOPED_TRACE(testing::Message() << kind.name << " at " << tag);
            const bool expected = std::string(tag) == "deathPoint" ? kind.removedAtDeathPoint : kind.removedAtEndTile;
            loadRun();
            const Ref<GameObject> h = hazard(kind, {40.0f, 30.0f});
            zone(tag, {40.0f, 30.0f});
            frames(2);
            EXPECT_EQ(!alive(h), expected);
        }
    }
}

TEST_F(HazardsTest, TheKindsThatCountTouchesOfALivingPlayerTowardsTheInterstitial) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The stored counter outlasts a run, so it goes back to 0 for each kind; otherwise the
        // second counted contact would turn 1 into 0.
        store.setInt("AdCounter", 0);
        loadRun();
        hazard(kind, {0.0f, 0.0f});  // drawn at 0: touching it does not hurt
        frames(2);
        EXPECT_EQ(store.getInt("AdCounter"), kind.countsForAds ? 1 : 0);
    }
}

// Starting from nothing stored: 1, then 0 with the interstitial shown, then 1.
TEST_F(HazardsTest, TheAdCounterShowsAnInterstitialOnEverySecondCountedContact) {
    const Kind& bat = kinds[1];
    loadRun();
    hazard(bat, {0.0f, 0.0f});
    frames(2);
    EXPECT_EQ(store.getInt("AdCounter"), 1);
    EXPECT_FALSE(interstitialOnShow());

    // The run's continue asks for the ad once the counter stands at 1.
    engine.find("Main Camera")->getComponent<game::hub::interstitialAdManager>()->requestTheAd();
    // The ad has to be requested before the next contact, since that one takes the counter from 1
    // to 0 and shows it.
    seconds(1.2);
    // A contact counts once, as it begins, so a new bat is needed for each further count.
    hazard(bat, {0.0f, 0.2f});
    frames(2);
    EXPECT_EQ(store.getInt("AdCounter"), 0);
    EXPECT_TRUE(interstitialOnShow());

    seconds(3.2);  // it closes by itself
    hazard(bat, {0.0f, -0.2f});
    frames(2);
    EXPECT_EQ(store.getInt("AdCounter"), 1);
    EXPECT_FALSE(interstitialOnShow());
}

TEST_F(HazardsTest, SuperPowerOrInvulnerabilityLeavesTheCounterAlone) {
    const Kind& bear = kinds[2];
    for (const bool super : {true, false}) {
        SCOPED_TRACE(super ? "super power" : "rhino ride or continue");
        // From 1, a counted contact would go to 0 and try to show the ad, so a wrong count cannot
        // pass unnoticed.
        store.setInt("AdCounter", 1);
        loadRun();
        // Exactly one of the two protections is on in each pass, so each is shown to be enough by
        // itself.
        player().superPowerOn = super;
        player().alreadyDead = !super;
        const Ref<GameObject> h = hazard(bear, {0.0f, 0.0f}, 3, "bear");
        frames(2);
        EXPECT_FALSE(alive(h)) << "smashed by the player";
        EXPECT_EQ(store.getInt("AdCounter"), 1);
        EXPECT_FALSE(interstitialOnShow());
    }
}

// The contact that kills the player still counts: the player could be hurt as
// it began. After that the player is dead and nothing counts.
TEST_F(HazardsTest, TheKillingContactCountsAndLaterOnesDoNot) {
    // Expected: the kill asks for an interstitial that was never requested, and the ad manager says "error".
    const test_support::ExpectLoggedError expect("error");
    const Kind& bear = kinds[2];
    store.setInt("AdCounter", 0);
    loadRun();
    hazard(bear, {0.0f, 0.0f}, 3, "bear");
    frames(2);
    ASSERT_TRUE(player().alreadyDead) << "the bear killed the player";
    EXPECT_EQ(store.getInt("AdCounter"), 1);
    // The counter stands at 1, so counting this second bear would bring it to 0.
    hazard(bear, {0.0f, 0.1f}, 3, "bear");
    frames(2);
    EXPECT_EQ(store.getInt("AdCounter"), 1);
}

TEST_F(HazardsTest, TheBallStartsOnTheGroundAndBouncesAtEveryLanding) {
    loadRun();
    Ref<GameObject> ball;
    build([&](platform::Scene& s) {
        // The ground's top is at -3 + 0.5 = -2.5, so a ball of radius 0.3 falls from 0 to about
        // -2.2 before it first lands. It is built by hand because it needs a solid collider and
        // gravity, which the shared helper does not give.
        GameObject& ground = object(s, "ground", "Ground", {30.0f, -3.0f});
        ground.addComponent<platform::physics::BoxCollider2D>().setSize({20.0f, 1.0f});
        GameObject& b = object(s, "ball", "Untagged", {30.0f, 0.0f});
        auto& body = b.addComponent<platform::physics::Rigidbody2D>();
        body.setMass(1.0f);
        b.addComponent<platform::physics::CircleCollider2D>().setRadius(0.3f);
        b.addComponent<game::ballMovement>().playSound = sound(s, "ballSound");
        ball = b.ref();
    });
    int landings = 0;
    float lastVy = 0.0f;
    for (int i = 0; i < 360; ++i) {
        frames(1);
        const float vy = ball->getComponent<platform::physics::Rigidbody2D>()->velocity().y;
        // A landing shows as a jump from falling or resting to more than 5 upwards. The throw of
        // 10 clears that limit, while small bumps of the contact do not. Keeping the previous
        // frame's speed makes each throw count once.
        if (vy > 5.0f && lastVy <= 0.0f) ++landings;
        lastVy = vy;
    }
    EXPECT_GE(landings, 2);
    // One sound for each landing also shows that resting contact does not start the ball over and
    // over.
    EXPECT_EQ(plays("ballSound"), landings);
    EXPECT_TRUE(ball->getComponent<game::ballMovement>()->startMoving);
    EXPECT_LT(ball->transform().position().x, 30.0f) << "each throw leans left";
}

TEST_F(HazardsTest, FallingAndRisingObjectsGo40SecondsAfterTheirFirstFrameTouchedOrNot) {
    for (const Kind* kind : {&kinds[14], &kinds[15]}) {
        SCOPED_TRACE(kind->name);
        loadRun();
        // 50 units from the player and with no zone, so nothing touches it and the removal must
        // come from time alone.
        const Ref<GameObject> h = hazard(*kind, {50.0f, 0.0f});
        frames(1);  // its first frame
        // Time is measured from here, as the 40 seconds run from the first frame and not from the
        // build.
        const double firstFrame = clock();
        untilClock(firstFrame + 39.9);
        EXPECT_TRUE(alive(h));
        EXPECT_FALSE(component(h).startMoving);
        untilClock(firstFrame + 40.05);
        EXPECT_FALSE(alive(h));
    }
}

TEST_F(HazardsTest, AFireGoes10SecondsAfterItStartsMoving) {
    const Kind& fire = kinds[8];
    loadRun();
    const Ref<GameObject> h = hazard(fire, {50.0f, 0.0f});
    // The idle wait tells the two possible starting points apart: counted from its creation, the
    // fire would be gone about 7 s after it starts moving and fail the check at 9.9.
    seconds(3.0);
    zone("nutIntial", {50.0f, 0.0f});
    frames(2);
    ASSERT_TRUE(component(h).startMoving);
    const double started = clock();
    untilClock(started + 9.9);
    EXPECT_TRUE(alive(h));
    untilClock(started + 10.1);
    EXPECT_FALSE(alive(h));
}

}  // namespace
