// The continue offer after a hazard death: the price, the video for a player
// short of diamonds, the continue with its blinking invulnerability.

#include "hub/ads/interstitial_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "run_test_support.h"

namespace run_test {
namespace {

// Takes the player through a hazard death to the continue panel and then tries the ways out of it:
// paying, watching a video, closing it early or cancelling. dieAndOpenTheOffer() sets the balance
// before it loads the run and calls goToContinue() only once the button is out. After that, the
// tests call the player's button methods directly and follow the balance, the panels and the two
// death flags. Tests that need other timing or a running slow-down spell out the same steps
// themselves.
class Continue : public RunSceneTest {
protected:
    // The ASSERT inside ends only this helper when it fails; the calling test goes on with the
    // offer unopened.
    void dieAndOpenTheOffer(int diamonds) {
        store.setInt("jewelScore", diamonds);
        loadRun();
        frames(300);
        dieByBear();
        playFor(2.5);
        ASSERT_TRUE(shown("continueButton"));
        player().goToContinue();
    }
    platform::Color playerColor() {
        return component<platform::render::SpriteRenderer>("player").color();
    }
    game::hub::rewardedAdScript& video() { return component<game::hub::rewardedAdScript>("Main Camera"); }
};

TEST_F(Continue, WithSevenDiamondsTheContinueLeavesTwoAndThreeSecondsOfBlinking) {
    dieAndOpenTheOffer(7);
    EXPECT_TRUE(shown("continuePanel"));
    EXPECT_TRUE(shown("buyText"));
    EXPECT_FALSE(shown("DiamondImageContinue"));
    EXPECT_FALSE(video().rewardedAd);  // enough diamonds: no video is asked for
    // The clock and the distance are noted before the purchase, to show later that the run resumes
    // and does not start from zero.
    const float clock = game::move_sc::timer;
    const std::string distance = shownText("theText");

    player().buyContinue();
    // The continue costs five diamonds: 7 - 5 = 2.
    EXPECT_EQ(store.getInt("jewelScore"), 2);
    EXPECT_EQ(shownText("jewelScoreText"), "2");
    EXPECT_FALSE(player().alreadyDead2);
    // After a continue the two flags part: alreadyDead2 falls so that the run goes on, while
    // alreadyDead stays set for as long as the player blinks and cannot be hurt.
    EXPECT_TRUE(player().alreadyDead);
    EXPECT_FALSE(shown("continuePanel"));
    EXPECT_FALSE(shown("gameOverPanel"));
    EXPECT_TRUE(shown("topPanel"));
    EXPECT_FALSE(shown("dizzyEffect"));
    EXPECT_TRUE(shown("DiamondImageContinue"));
    for (const char* gone : {"continueButton", "moreGamesButton", "mainMenuButton", "restartButton"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(component<platform::render::Animator>("player").controllerPath(), "Animation/0");
    EXPECT_EQ(playerColor(), platform::Color::white(0.5f));

    // Blinks every quarter second, opaque at 0.25, 0.75 ... and half at 0.5, 1.0 ...
    struct Blink {
        double at;
        float alpha;
    };
    // Each sample lies 0.05 s after a change, clear of the frame on which the alpha flips: 0.3
    // follows the change at 0.25, and 0.55 the one at 0.5.
    const Blink blinks[] = {{0.3, 1.0f}, {0.55, 0.5f}, {0.8, 1.0f}, {1.3, 1.0f}, {2.55, 0.5f}, {2.8, 1.0f}};
    double elapsed = 0.0;
    for (const Blink& b : blinks) {
        // The times in the table count from the purchase, so only the difference is played: for
        // the second sample 0.55 - 0.3 = 0.25 s.
        playFor(b.at - elapsed);
        elapsed = b.at;
        EXPECT_EQ(playerColor().a, b.alpha) << "at " << b.at;
    }
    // The clock went on from where it stood.
    EXPECT_GT(game::move_sc::timer, clock);
    EXPECT_GE(std::stoi(shownText("theText")), std::stoi(distance));
    // Invulnerable: a lethal bear goes.
    platform::Ref<platform::GameObject> bear = touch("bear", 3).ref();
    frames(2);
    EXPECT_FALSE(bear);
    EXPECT_FALSE(player().alreadyDead2);
    // 2.8 s of blinking, two frames for the bear and these 0.3 s make about 3.13 s.
    playFor(0.3);  // past 3 s
    EXPECT_FALSE(player().alreadyDead);
    EXPECT_EQ(playerColor(), platform::Color::white());
    dieByBear();
    EXPECT_TRUE(player().alreadyDead2);
}

TEST_F(Continue, ButtonsOfTheResultsStillOnTheirWayStayAwayAfterAContinue) {
    store.setInt("jewelScore", 9);
    loadRun();
    frames(60);
    dieByBear();
    playFor(1.0);  // points and distance counted; the first button is out
    while (!shown("continueButton")) frames(1);
    // The continue is taken on the very frame its button appears, while the other result buttons
    // are still due.
    player().goToContinue();
    player().buyContinue();
    // Gives the late buttons time to appear if the continue had not called them off.
    playFor(1.0);
    for (const char* gone : {"moreGamesButton", "mainMenuButton", "restartButton"}) EXPECT_FALSE(shown(gone)) << gone;
}

TEST_F(Continue, ThreeDiamondsShowTheLoadingSignThenTheVideoButtonAndAVideoAddsTen) {
    dieAndOpenTheOffer(3);
    ASSERT_TRUE(video().rewardedAd);  // asked for at once
    frames(1);
    EXPECT_FALSE(shown("buyDiamondsButton"));
    EXPECT_TRUE(shown("buyDiamondsButtonLoading"));

    player().buyContinue();  // too few diamonds
    EXPECT_FALSE(shown("buyText"));
    EXPECT_TRUE(shown("sorryText"));
    EXPECT_TRUE(player().alreadyDead2);
    EXPECT_EQ(store.getInt("jewelScore"), 3);

    playFor(1.2);  // the video has loaded
    EXPECT_EQ(store.getInt("adLoaded"), 1);
    EXPECT_TRUE(shown("buyDiamondsButton"));
    EXPECT_FALSE(shown("buyDiamondsButtonLoading"));

    video().UserChoseToWatchAd();  // the ad button
    // Stops just short of the reward, so the balance must still be 3; the loop below then steps
    // single frames, for at most two seconds, to catch the frame of the credit.
    playFor(4.9);
    EXPECT_EQ(store.getInt("jewelScore"), 3);
    // Watched to its end: the frame that credits the video brings the loading
    // sign back; with 13 diamonds the next frame needs neither sign nor button.
    for (int i = 0; i < 120 && store.getInt("jewelScore") == 3; ++i) frames(1);
    EXPECT_EQ(store.getInt("jewelScore"), 13);
    EXPECT_EQ(shownText("jewelScoreText"), "13");
    EXPECT_EQ(store.getInt("RewardDone"), 0);
    EXPECT_FALSE(shown("sorryText"));
    EXPECT_FALSE(shown("buyDiamondsButton"));
    EXPECT_TRUE(shown("buyDiamondsButtonLoading"));
    frames(1);
    EXPECT_FALSE(shown("buyDiamondsButton"));
    EXPECT_FALSE(shown("buyDiamondsButtonLoading"));
    // Three more seconds would expose a second credit for the same video.
    playFor(3.0);
    EXPECT_EQ(store.getInt("jewelScore"), 13);  // credited once

    player().buyContinue();
    EXPECT_EQ(store.getInt("jewelScore"), 8);
    EXPECT_FALSE(player().alreadyDead2);
}

TEST_F(Continue, AVideoClosedEarlyCreditsNothing) {
    dieAndOpenTheOffer(2);
    playFor(1.2);
    video().UserChoseToWatchAd();
    // One second is well short of the whole video, which has still paid nothing after 4.9 s in the
    // test above.
    playFor(1.0);
    adProvider.pressClose();
    playFor(1.0);
    EXPECT_EQ(store.getInt("jewelScore"), 2);
    EXPECT_EQ(store.getInt("RewardDone"), 0);
}

TEST_F(Continue, ACancelReturnsToTheResultsWithTheirButtons) {
    dieAndOpenTheOffer(3);
    // The refused purchase brings up the sorry text, so the cancel has to clear that as well as
    // the panel.
    player().buyContinue();
    ASSERT_TRUE(shown("sorryText"));
    player().cancelButton();
    EXPECT_FALSE(shown("continuePanel"));
    EXPECT_FALSE(shown("sorryText"));
    EXPECT_TRUE(shown("DiamondImageContinue"));
    EXPECT_TRUE(shown("gameOverPanel"));
    for (const char* button : {"continueButton", "moreGamesButton", "mainMenuButton", "restartButton"})
        EXPECT_TRUE(shown(button)) << button;
}

TEST_F(Continue, AContinueAfterTheFirstCountedContactRequestsTheInterstitial) {
    store.setInt("AdCounter", 0);
    dieAndOpenTheOffer(6);
    auto& interstitial = component<game::hub::interstitialAdManager>("Main Camera");
    EXPECT_FALSE(interstitial.interstitial);
    // Written after the death, so that buyContinue() reads exactly 1 whatever the death did to the
    // counter.
    store.setInt("AdCounter", 1);  // as the hazard's count left it
    player().buyContinue();
    EXPECT_TRUE(interstitial.interstitial);
}

TEST_F(Continue, AContinueDuringASlowDownTicksAgain) {
    store.setInt("slowDownCounter", 1);
    // Five diamonds are exactly the price, so the purchase succeeds and leaves none.
    store.setInt("jewelScore", 5);
    loadRun();
    frames(60);
    player().slowDownTimer();
    dieByBear();
    playFor(2.5);
    // Counted after the death, so the one extra play can only come from opening the offer or
    // buying the continue.
    const int ticks = plays("tikSound");
    player().goToContinue();
    player().buyContinue();
    EXPECT_EQ(plays("tikSound"), ticks + 1);
    EXPECT_EQ(store.getInt("slowDown"), 1);
}

}  // namespace
}  // namespace run_test
