// The challenge panel, the awards and the bonus count-up as a run drives them:
// the run clock in tenths of a second, four metres per second, the count-up
// (loop step 8) and then the display and award (loop step 9) every frame.

#include "platform/store/prefs_store.h"
#include "progress/challenge_panel_view.h"
#include "progress/challenges.h"
#include "progress/first_start_up.h"
#include "progress/run_keys.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using progress::ChallengeTracker;

// The run's challenge widgets as they stand after the calls so far.
struct PanelWidgets final : progress::ChallengePanelView {
    bool panelShown = false;  // hidden by the run's set-up
    // Counts the calls that show the panel, so a test can tell that it did not even appear for a
    // moment.
    int timesShown = 0;
    // A marker for a text nothing has written yet, distinct from one that was cleared to an empty
    // string.
    std::string rewardText = "scene text";
    std::string neededDistance = "scene text";
    std::string neededDistanceM = "m";
    // Outside the 0 to 1 of a fraction, so an unset bar is not taken for an empty one.
    float bar = -1.0f;
    std::string countUpText;
    bool countingSoundPlaying = false;
    int countingSoundPlays = 0;
    bool winningTextHasController = true;
    // Keeps every start with its delay, so a second start would show up as a second entry.
    std::vector<float> wait11Started;
    int pointsShown = -1;

    void showPanel(bool shown) override {
        panelShown = shown;
        if (shown) ++timesShown;
    }
    void setRewardText(std::string_view text) override { rewardText = text; }
    void setNeededDistance(std::string_view text) override { neededDistance = text; }
    void clearNeededDistanceM() override { neededDistanceM.clear(); }
    void setBar(float fraction) override { bar = fraction; }
    void setCountUpText(std::string_view text) override { countUpText = text; }
    void playCountingSound() override {
        countingSoundPlaying = true;
        ++countingSoundPlays;
    }
    void stopCountingSound() override { countingSoundPlaying = false; }
    void removeWinningTextController() override { winningTextHasController = false; }
    void startWait11(float seconds) override { wait11Started.push_back(seconds); }
    void showPoints(int total) override { pointsShown = total; }
};

// The run clock and the shown distance as the run loop keeps them.
struct RunClock {
    float timer = 0.0f;
    float meterCounter = 0.0f;
    bool dead = false;

    // Adds the frame to the timer, rounds the time to tenths by way of text, multiplies by 4 and
    // rounds to whole metres. At 0.2 s that is 0.8, shown as 1. A tenth is worth 0.4 m, so with
    // frames of up to a tenth no metre is skipped, and some stay for several frames.
    std::string advance(float frameSeconds) {
        // While dead the clock stands still and the last distance is shown again.
        if (!dead) {
            timer += frameSeconds;
            char seconds[32] = {};
            const auto written = std::to_chars(seconds, seconds + sizeof seconds - 1, timer,
                                               std::chars_format::fixed, 1);
            float parsed = 0.0f;
            std::from_chars(seconds, written.ptr, parsed);
            meterCounter = parsed * 4.0f;
        }
        return std::to_string(std::lround(meterCounter));
    }
};

constexpr float frameSeconds = 1.0f / 60.0f;

// Plays runs against a store in memory and recorded widgets. A test first fills the store as a
// guest or an account, then starts the run, then plays frames up to a distance and looks at the
// points, codes and panel.
class ChallengeRun : public ::testing::Test {
protected:
    // A guest straight after the first start-up: every code at 11111.
    void newGuest() { progress::runFirstStartUp(*store); }
    // An account signed in with a record from the server.
    void account(int code) {
        // Zero selects the online keys, so the codes are written under those names.
        store->setInt("asGuest", 0);
        for (int n = 1; n <= 7; ++n) store->setInt("challenge" + std::to_string(n) + "online", code);
    }
    // The hub's part, then the run's set-up.
    void startRun(int world) {
        // The world and the codes a test needs are in the store before the two set-up calls.
        store->setInt("selectedworld", world);
        progress::markRunStart(*store);
        progress::setUpRunKeys(*store);
    }

    // The count-up steps before the award, so a count-up that an award starts takes its first step
    // in the next frame.
    int frame(float seconds = frameSeconds) {
        const std::string shown = runClock.advance(seconds);
        tracker.countUpFrame(seconds);
        const std::optional<int> d = progress::readShownDistance(shown);
        EXPECT_TRUE(d.has_value()) << shown;
        // A text that is not a distance fails the test and reaches no award. The result is then
        // -1, which no target distance matches.
        if (d) tracker.displayAndAward(*d);
        shownDistance = d.value_or(-1);
        return shownDistance;
    }
    // Plays until the distance first shows `metres` (that frame included).
    void playTo(int metres, float seconds = frameSeconds) {
        // The frames needed from a standing start at 4 m/s, and 100 to spare: for 200 m at 0.05 s,
        // 1000 + 100. It keeps a distance that is never shown from looping for ever.
        const int frameLimit = static_cast<int>(static_cast<float>(metres) / 4.0f / seconds) + 100;
        // The condition plays the frame, so the body is empty, and the loop ends with the first
        // frame that shows the distance.
        for (int i = 0; i < frameLimit && frame(seconds) != metres; ++i) {
        }
        // A fatal assertion in a helper leaves the helper, not the test that called it.
        ASSERT_EQ(shownDistance, metres);
    }
    // Frames until the count-up ends; returns its length in seconds.
    float countUpDuration() {
        float counted = 0.0f;
        // The limit stops a count-up that would not end. The check after the loop then reports it.
        for (int i = 0; i < 1000 && tracker.countUp().startCounting; ++i) {
            frame();
            counted += frameSeconds;
        }
        EXPECT_FALSE(tracker.countUp().startCounting);
        return counted;
    }

    // Declared before the tracker, which is built on the store and the panel. Tests that play
    // several cases therefore empty the store and assign fresh widgets in place.
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
    PanelWidgets panel;
    ChallengeTracker tracker{*store, panel};
    RunClock runClock;
    int shownDistance = -1;
};

TEST_F(ChallengeRun, AFreshGuestInTheForestGoesForTheFirstChallenge) {
    newGuest();
    startRun(0);
    frame();
    EXPECT_TRUE(panel.panelShown);
    EXPECT_EQ(panel.rewardText, "+500");
    EXPECT_EQ(panel.neededDistance, "200");
    EXPECT_FLOAT_EQ(panel.bar, 0.0f);

    playTo(100);
    EXPECT_FLOAT_EQ(panel.bar, 0.5f);
    EXPECT_EQ(store->getInt("Score"), 0);

    playTo(200);
    // 200 is shown for several frames, from 49.9 s (199.6 m) to 50.1 s (200.4 m), and still pays
    // just once.
    EXPECT_EQ(store->getInt("Score"), 500);
    EXPECT_EQ(panel.pointsShown, 500);
    // World 0 owns the first digit, which goes from 1 to 2.
    EXPECT_EQ(store->getInt("challenge1offline"), 21111);
    EXPECT_EQ(store->getInt("challenge1"), 1);
    EXPECT_EQ(store->getInt("fromChallenge1"), 1);
    EXPECT_EQ(store->getInt("justStarted"), 0);
    EXPECT_EQ(panel.rewardText, "+1000");
    // After an award the panel gives the length of the next stretch, 200 m from 200 to 400, not
    // the distance from the start.
    EXPECT_EQ(panel.neededDistance, "200");
    EXPECT_TRUE(panel.countingSoundPlaying);
    EXPECT_FALSE(panel.winningTextHasController);
    EXPECT_TRUE(tracker.countUp().startCounting);

    // While the count-up runs (half way after half a second) the bar fills
    // again from 201 m towards 400 m.
    for (int i = 0; i < 30; ++i) frame();
    // 30 frames of 1/60 s at 500 a second make 250.
    EXPECT_EQ(panel.countUpText, "+ 250");
    // Makes sure the clock has moved on. Half a second brings 2 m, so the bar stands at 2 / 200.
    ASSERT_GT(shownDistance, 200);
    EXPECT_EQ(panel.rewardText, "+1000");
    EXPECT_EQ(panel.neededDistance, "200");
    EXPECT_FLOAT_EQ(panel.bar, static_cast<float>(shownDistance - 200) / 200.0f);

    // "+ 500" after about a second, then the rest before the text animates.
    const float rest = countUpDuration();
    // 500 at 500 a second takes one second, and half of it has been played above.
    EXPECT_NEAR(0.5f + rest, 1.0f, 0.05f);
    EXPECT_EQ(panel.countUpText, "+ 500");
    EXPECT_FALSE(panel.countingSoundPlaying);
    EXPECT_EQ(panel.wait11Started, std::vector<float>{1.0f});
    EXPECT_EQ(store->getInt("Score"), 500);  // shown, not added again

    playTo(300);
    // 100 m into the stretch from 200 to 400.
    EXPECT_FLOAT_EQ(panel.bar, 0.5f);
    EXPECT_EQ(panel.wait11Started.size(), 1u);
}

TEST_F(ChallengeRun, EachWorldMarksItsOwnDigit) {
    struct WorldCase {
        int world, codeAfter;
    };
    const WorldCase cases[] = {{0, 21111}, {1, 12111}, {2, 11211}, {3, 11121}, {4, 11112}, {5, 11111}, {-1, 11111}};
    for (const WorldCase& c : cases) {
        // The cases share one store and one tracker, so each begins with an empty store and a
        // clock at zero.
        store->deleteAll();
        newGuest();
        startRun(c.world);
        runClock = RunClock{};
        // Longer frames to save time: 200 m takes about 1000 frames instead of 3000.
        playTo(200, 0.05f);
        EXPECT_EQ(store->getInt("challenge1offline"), c.codeAfter) << "world " << c.world;
        EXPECT_EQ(store->getInt("challenge2offline"), 11111) << "world " << c.world;
        // The bonus is earned in any case.
        EXPECT_EQ(store->getInt("Score"), 500) << "world " << c.world;
    }
}

TEST_F(ChallengeRun, TheOpeningHintFollowsTheChallengesDoneEarlier) {
    struct HintCase {
        // Entry 0 belongs to challenge 1. The goal is the first challenge not yet done: with two
        // done it is the third, at 3 * 200 = 600 m for 3 * 500 points.
        int codes[7];
        bool shown;
        const char* reward;
        const char* needed;
    };
    // Cave runs: the third digit decides.
    const HintCase cases[] = {
        {{11111, 11111, 11111, 11111, 11111, 11111, 11111}, true, "+500", "200"},
        {{11211, 11111, 11111, 11111, 11111, 11111, 11111}, true, "+1000", "400"},
        {{11211, 11211, 11111, 11111, 11111, 11111, 11111}, true, "+1500", "600"},
        {{11211, 11211, 11211, 11211, 11211, 11211, 11111}, true, "+3500", "1400"},
        {{11211, 11211, 11211, 11211, 11211, 11211, 11211}, false, "", ""},
        // A gap: nothing points at a later challenge; the panel stays as set up.
        {{11211, 11111, 11211, 11111, 11111, 11111, 11111}, false, "scene text", "scene text"},
        // Done elsewhere only.
        {{22122, 22122, 11111, 11111, 11111, 11111, 11111}, true, "+500", "200"},
    };
    for (const HintCase& c : cases) {
        store->deleteAll();
        newGuest();
        // Comes after the guest's first start-up, which sets the codes to 11111, and before the
        // run's set-up.
        for (int n = 1; n <= 7; ++n) store->setInt("challenge" + std::to_string(n) + "offline", c.codes[n - 1]);
        startRun(2);
        // Fresh widgets bring the marker text back, so the case with a gap can show that nothing
        // was written. With everything done the texts are emptied instead.
        panel = PanelWidgets{};
        tracker.displayAndAward(0);
        EXPECT_EQ(panel.panelShown, c.shown) << c.reward;
        EXPECT_EQ(panel.rewardText, c.reward);
        EXPECT_EQ(panel.neededDistance, c.needed);
    }
}

TEST_F(ChallengeRun, ACavePlayerWithTwoDoneGoesForSixHundredMetres) {
    newGuest();
    store->setInt("challenge1offline", 11211);
    // Done in worlds 0 and 2. The award at 600 m must leave both digits alone.
    store->setInt("challenge2offline", 21211);
    startRun(2);
    frame();
    EXPECT_TRUE(panel.panelShown);
    EXPECT_EQ(panel.rewardText, "+1500");
    EXPECT_EQ(panel.neededDistance, "600");
    EXPECT_FLOAT_EQ(panel.bar, 0.0f);

    playTo(300, 0.05f);
    // Measured from the start of the run, 300 / 600, because no challenge has been completed in it
    // yet.
    EXPECT_FLOAT_EQ(panel.bar, 0.5f);
    playTo(401, 0.05f);  // the start of the third stretch keeps the long view
    EXPECT_EQ(panel.neededDistance, "600");
    EXPECT_FLOAT_EQ(panel.bar, 401.0f / 600.0f);
    // The milestones at 200 and 400 have gone by without pay, being done already in this world.
    EXPECT_EQ(store->getInt("Score"), 0);

    playTo(600, 0.05f);
    EXPECT_EQ(store->getInt("Score"), 1500);
    EXPECT_EQ(store->getInt("challenge3offline"), 11211);
    EXPECT_EQ(store->getInt("challenge2offline"), 21211);  // already done: untouched
    EXPECT_EQ(panel.rewardText, "+2000");
    // Once the goal is reached the view changes to the next stretch, 600 to 800, so 700 m is half
    // of it.
    EXPECT_EQ(panel.neededDistance, "200");
    playTo(700, 0.05f);
    EXPECT_FLOAT_EQ(panel.bar, 0.5f);
    EXPECT_EQ(panel.neededDistance, "200");
}

TEST_F(ChallengeRun, WithEverythingDoneThePanelStaysHidden) {
    newGuest();
    // The second digit is the one for world 1, where this run takes place.
    for (int n = 1; n <= 7; ++n) store->setInt("challenge" + std::to_string(n) + "offline", 12111);
    startRun(1);
    // Goes beyond the last milestone at 1400 m.
    playTo(1450, 0.05f);
    EXPECT_EQ(panel.timesShown, 0);
    EXPECT_FALSE(panel.panelShown);
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(panel.countingSoundPlays, 0);
}

TEST_F(ChallengeRun, AWholeRunAwardsAllSevenOnceAndThenRunsOutOfChallenges) {
    struct ModeCase {
        bool guest;
        // Guests collect their points under "Score" and accounts under "Score1".
        const char* points;
        const char* beyondLast;
    };
    for (const ModeCase& c : {ModeCase{true, "Score", "+"}, ModeCase{false, "Score1", ""}}) {
        store->deleteAll();
        if (c.guest) {
            newGuest();
        } else {
            // Sets asGuest to 0 after the store was emptied, so this round uses the online keys
            // throughout.
            account(11111);
        }
        startRun(0);
        runClock = RunClock{};
        panel = PanelWidgets{};
        playTo(1400, 0.05f);
        // Challenge n pays 500 * n, together 14000.
        EXPECT_EQ(store->getInt(c.points), 500 + 1000 + 1500 + 2000 + 2500 + 3000 + 3500);
        EXPECT_EQ(panel.countingSoundPlays, 7);
        EXPECT_FALSE(panel.panelShown);  // nothing left after the seventh
        EXPECT_EQ(panel.rewardText, "");
        // One metre past the last milestone the panel is still hidden, and the bar and the metre
        // sign are cleared too.
        playTo(1401, 0.05f);
        EXPECT_FALSE(panel.panelShown);
        EXPECT_FLOAT_EQ(panel.bar, 0.0f);
        EXPECT_EQ(panel.neededDistanceM, "");
        playTo(1500, 0.05f);
        // Planted to prove that a frame this far out writes both texts itself. What it writes as
        // the reward differs between guest and account.
        panel.rewardText = "stale";
        panel.neededDistance = "stale";
        frame(0.05f);
        EXPECT_EQ(panel.rewardText, c.beyondLast) << c.points;
        EXPECT_EQ(panel.neededDistance, "");
        const std::string codeKey = c.guest ? "challenge7offline" : "challenge7online";
        EXPECT_EQ(store->getInt(codeKey), 21111);
        EXPECT_EQ(store->getInt(c.guest ? "Score1" : "Score"), 0);  // the other namespace earns nothing
    }
}

TEST_F(ChallengeRun, TheCountUpSpeedDependsOnChallengeAndNamespace) {
    struct SpeedCase {
        int n, asGuest, speed;
    };
    // The first challenge counts at 500 for both. From the second on, a guest's speed is 500 + 100
    // * n and an account's 100 more, so challenge 4 gives 900 and 1000.
    const SpeedCase cases[] = {{1, 1, 500},  {1, 0, 500},  {2, 1, 700},  {2, 0, 800},  {3, 1, 800},
                               {3, 0, 900},  {4, 1, 900},  {4, 0, 1000}, {5, 1, 1000}, {5, 0, 1100},
                               {6, 1, 1100}, {6, 0, 1200}, {7, 1, 1200}, {7, 0, 1300}};
    for (const SpeedCase& c : cases) {
        store->deleteAll();
        store->setInt("asGuest", c.asGuest);
        // Hands over the milestone directly, without a run or its set-up. With the emptied store
        // no challenge counts as done.
        tracker.displayAndAward(200 * c.n);
        EXPECT_EQ(tracker.countUp().countSpeed, c.speed) << c.n << " guest " << c.asGuest;
        EXPECT_EQ(tracker.countUp().endNo, 500 * c.n);
        EXPECT_TRUE(tracker.countUp().startCounting);
        EXPECT_FLOAT_EQ(tracker.countUp().startNumber, 0.0f);
    }
}

TEST_F(ChallengeRun, ChallengeTwoCountsUpForOneAndAHalfSecondsAsAGuest) {
    struct DurationCase {
        int asGuest;
        float seconds;
    };
    // A bonus of 1000 lasts about 1.43 s at a guest's 700 a second and 1.25 s at an account's 800.
    for (const DurationCase& c : {DurationCase{1, 1000.0f / 700.0f}, DurationCase{0, 1000.0f / 800.0f}}) {
        store->deleteAll();
        store->setInt("asGuest", c.asGuest);
        tracker.displayAndAward(400);
        // The length is counted in whole frames, hence a tolerance of two.
        EXPECT_NEAR(countUpDuration(), c.seconds, 2.0f * frameSeconds) << c.asGuest;
        // The 86th frame at 700 a second would reach 1003, yet the text ends on the exact bonus.
        EXPECT_EQ(panel.countUpText, "+ 1000");
    }
}

TEST_F(ChallengeRun, AMilestonePassedBeforeAContinueIsNotAwardedAgain) {
    newGuest();
    startRun(0);
    playTo(200, 0.05f);
    runClock.dead = true;  // killed on the milestone itself: the distance stays at 200
    // Two seconds of frames that each report the milestone again. None of them may pay or restart
    // the count-up.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(frame(), 200);
    runClock.dead = false;  // continued
    playTo(260, 0.05f);
    EXPECT_EQ(store->getInt("Score"), 500);
    EXPECT_EQ(panel.countingSoundPlays, 1);
    EXPECT_EQ(store->getInt("challenge1offline"), 21111);
    EXPECT_EQ(panel.rewardText, "+1000");
    // 60 m into the stretch that began at 200.
    EXPECT_FLOAT_EQ(panel.bar, 60.0f / 200.0f);
}

TEST_F(ChallengeRun, AnAccountWithNoStoredCodesCanStillCompleteChallenges) {
    // A fresh account record, or a store after the reset: every code reads 0.
    store->setInt("asGuest", 0);
    startRun(2);
    frame();
    EXPECT_EQ(store->getInt("challenge1onlineSingle"), 0);
    EXPECT_TRUE(panel.panelShown);
    EXPECT_EQ(panel.rewardText, "+500");
    playTo(400, 0.05f);
    // A stored 0 is too short to hold the third digit, so the award builds the code up from 11111.
    EXPECT_EQ(store->getInt("challenge1online"), 11211);
    EXPECT_EQ(store->getInt("challenge2online"), 11211);
    EXPECT_EQ(store->getInt("challenge3online"), 0);  // not reached yet
    // 500 for the first and 1000 for the second challenge.
    EXPECT_EQ(store->getInt("Score1"), 1500);

    // The next cave run reads them back as done.
    progress::markRunStart(*store);
    progress::setUpRunKeys(*store);
    runClock = RunClock{};
    frame();
    // Two challenges now count as done in this world, so the third is the goal.
    EXPECT_EQ(panel.rewardText, "+1500");
    EXPECT_EQ(panel.neededDistance, "600");
}

TEST_F(ChallengeRun, ASkippedMilestoneIsNotAwarded) {
    newGuest();
    startRun(0);
    tracker.displayAndAward(199);
    // An award needs the exact distance: going from 199 to 201 passes the milestone without it.
    // The shown distance therefore has to touch each milestone for at least one frame.
    tracker.displayAndAward(201);
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(store->getInt("challenge1"), 0);
}

TEST_F(ChallengeRun, TheBarCanBeMovedFromOutside) {
    // Sets the bar directly, with no distance or challenge involved.
    tracker.moveSlider(0.25f);
    EXPECT_FLOAT_EQ(panel.bar, 0.25f);
}

TEST(ShownDistance, OnlyAPlainWholeNumberIsADistance) {
    struct TextCase {
        const char* text;
        std::optional<int> metres;
    };
    // The whole text has to be digits, so "20m" gives no distance rather than 20. The last case is
    // too large for an int and gives none either.
    const TextCase cases[] = {{"0", 0}, {"200", 200}, {"1401", 1401}, {"", std::nullopt},
                              {"20m", std::nullopt}, {"2.5", std::nullopt}, {"abc", std::nullopt},
                              {"99999999999", std::nullopt}};
    for (const TextCase& c : cases) EXPECT_EQ(progress::readShownDistance(c.text), c.metres) << c.text;
}

}  // namespace
