// The player's contacts: pick-ups, surfaces, hazards by tag and sorting order,
// the death zone, and the rule of the interstitial counter.

#include "platform/core/log.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "run/hazard_tags.h"
#include "run_test_support.h"
#include "support/logged_errors.h"

namespace run_test {
namespace {

// Drives a loaded run scene by laying tagged objects on the player with touch(), stepping frames,
// and then reading the outcome from the player's fields, the objects shown, the sound counts and
// the store. SetUp() has a run going before each test body, so tests that change the selected
// character call loadRun() again for the stored value to matter. A death comes from a bear at
// sorting order 3 or from the "deathPoint" object, and the two leave different flags behind.
// Results that come later need watchDeathBeat() or playFor() before they are checked.
class Contacts : public RunSceneTest {
protected:
    void SetUp() override {
        loadRun();
        frames(40);
    }
    platform::render::Animator& animator() { return component<platform::render::Animator>("player"); }
    // Falls back to an empty name when the renderer holds no sprite, so a missing sprite fails the
    // comparison instead of dereferencing null.
    std::string playerSprite() {
        const auto& sprite = component<platform::render::SpriteRenderer>("player").sprite();
        return sprite ? sprite->name() : "";
    }
};

// Asks the player whether a hazard's contact counts towards the next
// interstitial, and writes the answers where the test keeps them (the hazard
// itself is gone at the end of the frame). On the hazard it asks as the
// hazard's own handler does, before the player's (the engine lets the trigger
// hear first); on the player, after the player's controller has handled it.
class AdsQuestion : public platform::Component {
public:
    // Only the address of the vector is kept, so it must outlive every contact this component can
    // still hear.
    explicit AdsQuestion(std::vector<bool>& answers) : answers_(&answers) {}
    void onTriggerEnter(const platform::Contact& contact) override {
        // The other side's tag tells where this component sits: if the other is "Player", this
        // object is the hazard; otherwise this object is taken as the player and the other as the
        // hazard.
        const bool onHazard = contact.otherTag == "Player";
        platform::GameObject* playerObject = onHazard ? contact.other.get() : &gameObject();
        const platform::GameObject* hazard = onHazard ? &gameObject() : contact.other.get();
        // On the player only a "bear" is let through. Contacts with other tags would add answers
        // and break the tests' comparison with a vector of exactly one element.
        if (playerObject == nullptr || hazard == nullptr || (!onHazard && contact.otherTag != "bear")) return;
        if (auto* run = playerObject->getComponent<game::move_sc>()) answers_->push_back(run->contactCountsForAds(*hazard));
    }

private:
    std::vector<bool>* answers_;
};

TEST_F(Contacts, ANutPlaysItsSoundOnceAndGoesAtTheEndOfTheFrame) {
    // A Ref can still be tested after its object is destroyed, when it reads as false; a plain
    // reference would dangle by then.
    platform::Ref<platform::GameObject> nut = touch("nut").ref();
    frames(2);
    EXPECT_EQ(plays("playSound"), 1);
    EXPECT_FALSE(nut);
}

TEST_F(Contacts, AJewelPlaysItsSoundAndGoes) {
    platform::Ref<platform::GameObject> jewel = touch("jewel").ref();
    frames(2);
    EXPECT_EQ(plays("jewelSound"), 1);
    EXPECT_FALSE(jewel);
}

TEST_F(Contacts, TheFirstContactSwitchesOffTheLevelLayersCollisions) {
    // The starting state is checked first, so that the true found later can be put down to the
    // contact.
    EXPECT_FALSE(platform::physics::getIgnoreLayerCollision(engine, 3, 0));
    touch("startParticle");
    frames(2);
    EXPECT_TRUE(platform::physics::getIgnoreLayerCollision(engine, 3, 0));
    EXPECT_TRUE(shown("theParticle"));
    touch("stopParticle");
    frames(2);
    EXPECT_FALSE(shown("theParticle"));
}

TEST_F(Contacts, EveryHazardKillsAtSortingOrderThreeAndNoneAtZero) {
    for (std::string_view tag : game::hazardTags) {
        platform::Ref<platform::GameObject> resting = touch(tag, 0).ref();
        frames(2);
        EXPECT_FALSE(player().alreadyDead2) << tag;
        EXPECT_TRUE(resting) << tag;
        // The surviving hazard is switched off before the next tag is tried, so that each pass has
        // only its own hazard on the player.
        resting->setActive(false);
    }
    // The lethal contact comes after the loop because it sets alreadyDead2, which every pass of
    // the loop expects to be false.
    platform::Ref<platform::GameObject> bear = touch("bear", 3).ref();
    frames(2);
    EXPECT_TRUE(player().alreadyDead);
    EXPECT_TRUE(player().alreadyDead2);
    EXPECT_FALSE(bear);
}

TEST_F(Contacts, ALethalBearKillsWithTheDeathHopAndTheDeathSprite) {
    touch("bear", 3);
    frames(2);
    EXPECT_TRUE(player().alreadyDead2);
    EXPECT_EQ(plays("loseSound"), 1);
    EXPECT_EQ(plays("dizzySound"), 1);
    EXPECT_TRUE(shown("dizzyEffect"));
    EXPECT_FALSE(shown("topPanel"));
    EXPECT_FALSE(animator().hasController());
    EXPECT_EQ(playerSprite(), "newSpriteplane6");
    // The hop is read two frames after the touch, so the check is a lower bound, not the exact
    // launch speed.
    EXPECT_GT(component<platform::physics::Rigidbody2D>("player").velocity().y, 15.0f);
    EXPECT_EQ(store.getInt("rhino"), 0);
    // The checks above hold at once after the contact; the game-over panel is looked for only
    // after the death beat has been played.
    watchDeathBeat();
    EXPECT_TRUE(shown("gameOverPanel"));
}

TEST_F(Contacts, EachCharacterDiesWithItsOwnSprite) {
    const char* deathSprites[] = {"newSpriteplane6", "newSpriteplane7", "newSpriteplane8", "newSpriteplane9"};
    for (int c = 0; c < 4; ++c) {
        // Stored before loadRun(), because the scene from SetUp() was loaded without this choice.
        // The reload also gives each pass a living player after the death in the pass before.
        store.setInt("selectedCharacter", c);
        loadRun();
        frames(30);
        dieByBear();
        EXPECT_EQ(playerSprite(), deathSprites[c]) << "character " << c;
    }
}

TEST_F(Contacts, DeathEndsTheMagnetAndSuperDisplaysButNotTheSlowDown) {
    // The slow-down is stocked and started before the death, next to a running magnet, so one
    // death shows both outcomes: the magnet's timer flag falls while startSlowTimer and the stored
    // "slowDown" stay set.
    store.setInt("slowDownCounter", 2);
    player().slowDownTimer();
    touch("magnet");
    frames(2);
    ASSERT_TRUE(shown("magnetImage"));
    dieByBear();
    for (const char* gone : {"magnetImage", "magnetText", "magnetBack", "playerMagnet"}) EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_FALSE(player().startMagnetTimer);
    EXPECT_TRUE(player().startSlowTimer);
    EXPECT_TRUE(shown("slowImage"));
    EXPECT_EQ(store.getInt("slowDown"), 1);
    // The ticking is stopped although the slow-down itself goes on.
    EXPECT_GE(stops("tikSound"), 1);
}

TEST_F(Contacts, ASceneWithoutRhinoSoundsLogsAndTheDeathGoesOn) {
    const test_support::ExpectLoggedError expect("error");
    player().rhinoSound = nullptr;
    // The capture must be open before the death, or the message logged on the way would not be in
    // it.
    platform::log::Capture log;
    dieByBear();
    EXPECT_TRUE(log.contains("error"));
    EXPECT_TRUE(player().alreadyDead2);
    EXPECT_TRUE(shown("gameOverPanel"));
}

TEST_F(Contacts, TheSuperPowerSmashesHazardsUntilItsCountdownEnds) {
    touch("superPower");
    frames(2);
    ASSERT_TRUE(player().superPowerOn);
    platform::Ref<platform::GameObject> bear = touch("bear", 3).ref();
    frames(2);
    EXPECT_FALSE(bear);
    EXPECT_FALSE(player().alreadyDead2);
    // By 10.5 seconds the countdown has run out. The bear that follows kills, which shows that the
    // earlier one was harmless because of the power.
    playFor(10.5);
    EXPECT_FALSE(player().superPowerOn);
    dieByBear();
    EXPECT_TRUE(player().alreadyDead2);
}

TEST_F(Contacts, FallingIntoTheDeathZoneHidesTheContinueButtonForGood) {
    touch("deathPoint");
    frames(2);
    EXPECT_TRUE(player().alreadyDead2);
    // This death sets alreadyDead2 but not alreadyDead, unlike a bear's, which sets both;
    // diedFromDeath marks it as well.
    EXPECT_FALSE(player().alreadyDead);
    EXPECT_EQ(player().diedFromDeath, 1);
    watchDeathBeat();
    EXPECT_TRUE(shown("gameOverPanel"));
    playFor(3.0);  // the count-up and every result button
    EXPECT_FALSE(shown("continueButton"));
    EXPECT_TRUE(shown("restartButton"));
}

TEST_F(Contacts, AHopIntoTheDeathZoneShowsTheResultsAgainWithoutAContinue) {
    frames(300);
    dieByBear();
    playFor(2.0);
    ASSERT_TRUE(shown("continueButton"));
    player().goToContinue();
    ASSERT_TRUE(shown("continuePanel"));
    // The first death has already played the count-up, so the second is measured against this
    // baseline and must add exactly one.
    const int countUps = plays("countingScore");
    touch("deathPoint");
    frames(2);
    watchDeathBeat();
    EXPECT_EQ(plays("countingScore"), countUps + 1);
    EXPECT_FALSE(shown("continueButton"));
    EXPECT_FALSE(shown("continuePanel"));  // nothing left to continue from
    // Fifty diamonds rule out the price as the reason for the refusal: the purchase must leave
    // both the death and the balance as they were.
    store.setInt("jewelScore", 50);
    player().buyContinue();
    EXPECT_TRUE(player().alreadyDead2);
    EXPECT_EQ(store.getInt("jewelScore"), 50);
    playFor(3.0);
    EXPECT_FALSE(shown("continueButton"));
}

TEST_F(Contacts, ACamelStartsRunningAndCarriesThePlayerStanding) {
    platform::GameObject& camel = touch("camel");
    // Added before any frame runs, so the animator is already on the camel when its contact is
    // handled.
    auto& camelAnimator = camel.addComponent<platform::render::Animator>();
    frames(2);
    EXPECT_EQ(camelAnimator.controllerPath(), "Animation/3");
    EXPECT_EQ(player().onBoat, 1);
    EXPECT_FALSE(animator().hasController());
    EXPECT_EQ(playerSprite(), "newSpriteplane1");
}

TEST_F(Contacts, RidingShowsEachCharactersStandingSprite) {
    struct Case {
        int character;
        const char* tag;
        const char* standing;
    };
    const Case cases[] = {{1, "boat", "newSpriteplane3"}, {2, "land", "newSpriteplane2"}, {3, "horse", "newSpriteplane5"}};
    for (const Case& c : cases) {
        store.setInt("selectedCharacter", c.character);
        loadRun();
        frames(30);
        touch(c.tag);
        frames(2);
        EXPECT_EQ(player().onBoat, 1) << c.tag;
        EXPECT_EQ(playerSprite(), c.standing) << c.tag;
        // The ground contact ends the ride: onBoat goes back to 0 and the player's animator gets a
        // controller again, which the standing sprite had replaced.
        touch("Ground");
        frames(2);
        EXPECT_EQ(player().onBoat, 0) << c.tag;
        EXPECT_TRUE(animator().hasController()) << c.tag;
    }
}

// The ground contact still clears onBoat on a dead player, but it must not restore the animator
// controller, which would replace the death sprite.
TEST_F(Contacts, WhileDeadAGroundContactLeavesTheDeathSprite) {
    touch("boat");
    frames(2);
    dieByBear();
    touch("Ground");
    frames(2);
    EXPECT_EQ(player().onBoat, 0);
    EXPECT_EQ(playerSprite(), "newSpriteplane6");
    EXPECT_FALSE(animator().hasController());
}

TEST_F(Contacts, AHazardContactCountsForAdsOnlyWhenThePlayerCouldBeHurtBeforeIt) {
    // A living player: the hazard, asking first, is told yes; asked after the
    // player died of that contact, the answer is still about the state before.
    std::vector<bool> first;
    std::vector<bool> afterThePlayer;
    // This component stays on the player for both halves of the test, while each new bear needs
    // one of its own.
    object("player").addComponent<AdsQuestion>(afterThePlayer);
    touch("bear", 3).addComponent<AdsQuestion>(first);
    frames(2);
    ASSERT_TRUE(player().alreadyDead);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(afterThePlayer, std::vector<bool>{true});

    // The same player, already dead: no, before and after.
    first.clear();
    // Both vectors are emptied because the components go on appending to them; otherwise the
    // second half would compare {true, false} with {false}.
    afterThePlayer.clear();
    touch("bear", 3).addComponent<AdsQuestion>(first);
    frames(2);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(afterThePlayer, std::vector<bool>{false});
}

TEST_F(Contacts, AHazardTouchedDuringTheSuperPowerDoesNotCountForAds) {
    touch("superPower");
    frames(2);
    std::vector<bool> answers;
    // Only the hazard asks here, so a single false is expected: the power already protected the
    // player when the contact came.
    touch("bear", 3).addComponent<AdsQuestion>(answers);
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(player().alreadyDead2);
}

}  // namespace
}  // namespace run_test
