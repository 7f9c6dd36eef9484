// The run's set-up: the per-run keys, the challenge import, the counters and
// the character's look.

#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "run_test_support.h"
#include "support/logged_errors.h"

namespace run_test {
namespace {

// The tests put keys in the in-memory store, load a world scene so that the run's set-up works
// from them, and then read back texts, sprites, controllers and keys. Keys therefore have to be in
// place before loadRun. The store outlives a reload, so in the looped tests whatever one case
// leaves is still there for the next. The sprite helpers turn a missing sprite into an empty name,
// which is how a look that nothing has set is recognised.
class SetUp : public RunSceneTest {
protected:
    std::string spriteName(const platform::render::SpriteRef& sprite) { return sprite ? sprite->name() : ""; }
    std::string playerSprite() {
        return spriteName(component<platform::render::SpriteRenderer>("player").sprite());
    }
    std::string controller(std::string_view name) {
        return component<platform::render::Animator>(name).controllerPath();
    }
};

TEST_F(SetUp, ThePerRunSignalsAreClearedWhateverThePreviousRunLeft) {
    // Starting from 1 means a 0 after the load was written by the set-up and is not just the
    // reading of an unset key.
    for (const char* key : {"adLoaded", "slowDown", "rhino"}) store.setInt(key, 1);
    loadRun();
    for (const char* key : {"adLoaded", "slowDown", "rhino"}) EXPECT_EQ(store.getInt(key), 0) << key;
}

TEST_F(SetUp, TheCountersShowTheLiveNamespace) {
    struct Case {
        int asGuest;
        const char* points;
        const char* diamonds;
        const char* best;
        const char* slowDowns;
    };
    // Eight different numbers, so a counter that reads the wrong key gives itself away: 12 in
    // ScoreText would be jewelScore, 21 would be the account's score.
    store.setInt("Score", 11);
    store.setInt("jewelScore", 12);
    store.setInt("bestdistanceCounter", 13);
    store.setInt("slowDownCounter", 14);
    store.setInt("Score1", 21);
    store.setInt("jewelScore1", 22);
    store.setInt("bestdistanceCounter1", 23);
    store.setInt("slowDownCounteronline", 24);
    const Case cases[] = {{1, "11", "12", "13", "14"}, {0, "21", "22", "23", "24"}};
    for (const Case& c : cases) {
        store.setInt("asGuest", c.asGuest);
        loadRun();
        EXPECT_EQ(shownText("ScoreText"), c.points);
        EXPECT_EQ(shownText("jewelScoreText"), c.diamonds);
        EXPECT_EQ(shownText("bestDistanceScoreText"), c.best);
        EXPECT_EQ(shownText("slowDownText"), c.slowDowns);
        EXPECT_EQ(player().bestDistanceScore, std::stoi(c.best));
    }
}

TEST_F(SetUp, ACaveRunImportsTheCavesDigitOfEveryChallengeCode) {
    // A code has one digit per world, 1 for open and 2 for done, and the cave (selectedworld 2)
    // has the middle one. So 11211 imports challenge 3 as 1, while the middle 1 of 21112 leaves
    // challenge 5 at 0.
    store.setInt("selectedworld", 2);
    for (int n = 1; n <= 7; ++n) store.setInt("challenge" + std::to_string(n) + "offline", 11111);
    store.setInt("challenge3offline", 11211);
    store.setInt("challenge5offline", 21112);  // done in the forest and on ice, open in the cave
    // With all seven flags at 1 beforehand, the import has to write the zeros too, not only the
    // one that is done.
    for (int n = 1; n <= 7; ++n) store.setInt("challenge" + std::to_string(n), 1);
    loadRun("cave");
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(store.getInt("challenge" + std::to_string(n)), n == 3 ? 1 : 0) << n;
}

TEST_F(SetUp, TheSignsStartHiddenAndTheBonusTextStill) {
    loadRun();
    for (const char* hidden : {"bonusImg", "newRecordTxt", "highscoreImgObj", "playerMagnet"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(controller("winningTxt"), "");
    // timer is static and outlives a scene, so a value left by an earlier run would still be here
    // if the set-up did not reset it.
    EXPECT_EQ(game::move_sc::timer, 0.0f);
}

TEST_F(SetUp, TheExtraSuperPowerDoublesTheSuperPowersTime) {
    loadRun();
    EXPECT_EQ(player().extraSuperTime, 10.0f);
    // The power-up is stored under an account key, so the run must be an account's for it to
    // count: 10 s becomes 20 s.
    store.setInt("asGuest", 0);
    store.setInt("extraSuperonline", 1);
    loadRun();
    EXPECT_EQ(player().extraSuperTime, 20.0f);
}

TEST_F(SetUp, EachCharacterRunsWithItsOwnControllerSpriteAndIcon) {
    struct Case {
        int character;
        const char* animation;
        const char* run;
        const char* icon;
    };
    // The names do not follow the index: character 3 takes Animation/5, and the icons of 1 and 2
    // end in 33 and 22. That is why they are spelled out.
    const Case cases[] = {{0, "Animation/0", "newSpriteplane1", "newSpriteplane11"},
                          {1, "Animation/1", "newSpriteplane2", "newSpriteplane33"},
                          {2, "Animation/2", "newSpriteplane3", "newSpriteplane22"},
                          {3, "Animation/5", "newSpriteplane5", "newSpriteplane55"}};
    for (const Case& c : cases) {
        store.setInt("selectedCharacter", c.character);
        loadRun();
        EXPECT_EQ(controller("player"), c.animation) << c.character;
        EXPECT_EQ(playerSprite(), c.run) << c.character;
        EXPECT_EQ(spriteName(component<platform::ui::Image>("newplayerIcon").sprite()), c.icon)
            << c.character;
    }
}

TEST_F(SetUp, ACharacterOutsideTheFourKeepsTheScenesLook) {
    store.setInt("selectedCharacter", 7);
    loadRun();
    EXPECT_EQ(controller("player"), "");
    EXPECT_EQ(playerSprite(), "");
    EXPECT_FALSE(component<platform::ui::Image>("newplayerIcon").sprite());
    // Contacts and deaths leave the look alone too.
    frames(30);
    // The trigger only meets the player at the next physics step, so frames must pass before the
    // sprite is checked.
    touch("boat");
    frames(2);
    EXPECT_EQ(playerSprite(), "");
    dieByBear();
    EXPECT_EQ(playerSprite(), "");
}

TEST_F(SetUp, WithoutAStoreTheRunStillPlaysAndSaysSo) {
    const test_support::ExpectLoggedError expect("no progress store");
    platform::log::Capture log;
    engine.provide<platform::PrefsStore>(nullptr);
    loadRun();
    frames(60);
    EXPECT_TRUE(log.contains("no progress store"));
    // 60 frames are 1 s of play, and the run covers 4 m a second.
    EXPECT_EQ(shownText("theText"), "4");
    // Puts the rig's own store back before the fixture is torn down.
    engine.provide<platform::PrefsStore>(&store);
}

}  // namespace
}  // namespace run_test
