// The hub ("start") through the real runner's console: the first-visit gift,
// the purchases of worlds, runners and extras with their refusals, the start
// control, the two strips dragged with the pointer, and a whole visit from a
// forest run back to the hub and on to the beach.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "run_scenarios/runner_session.h"

namespace hub_scenarios {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;

// Where the strips lie on the 1920 x 1080 reference screen (assets/scenes/start/hub.json):
// the worlds' items 440 px apart, the runners' 230 px apart.
constexpr int worldStripY = 350;
constexpr int worldSpacing = 440;
constexpr int runnerStripY = 740;
constexpr int runnerSpacing = 230;

// Drags a strip with the finger held down throughout. The halfway move splits the travel into two
// steps, and the long wait at the end lets the easing die out, so a caller can read the selected
// item as soon as this returns.
void drag(RunnerSession& game, int fromX, int toX, int y) {
    game.command("pointer down " + std::to_string(fromX) + " " + std::to_string(y));
    game.command("pointer move " + std::to_string((fromX + toX) / 2) + " " + std::to_string(y));
    game.command("pointer move " + std::to_string(toX) + " " + std::to_string(y));
    game.command("pointer up " + std::to_string(toX) + " " + std::to_string(y));
    game.frames(200);  // the strip eases onto its item (a tenth of the way a frame)
}

// From the first item, the strip dragged to item `index`.
void chooseWorld(RunnerSession& game, int world) {
    // The target is clamped to stay on the screen. World 3 ends at 1700 - 1320 = 380, but world 4
    // would end at -60 and stops at 100 instead. That is 1600 px of travel, about 3.6 spacings,
    // still past the 3.5 at which the fourth world becomes the nearest.
    drag(game, 1700, std::max(100, 1700 - worldSpacing * world), worldStripY);
}
// Counts from the first runner like chooseWorld, so it belongs after a fresh entry to the hub,
// which puts the selection back to 0. Runner 2 is a drag of 460 px, from 1000 to 540.
void chooseRunner(RunnerSession& game, int runner) {
    drag(game, 1000, 1000 - runnerSpacing * runner, runnerStripY);
}

// A guest's keys, then the hub.
void enterHub(RunnerSession& game, const std::vector<std::pair<std::string, int>>& keys) {
    game.command("load main");
    // The keys go in after the main page has loaded and before the hub does, so the hub reads them
    // as it enters. A selection passed here does not survive that entry; tests that need one set
    // it afterwards or drag the strip.
    for (const auto& [key, value] : keys) game.setPref(key, value);
    game.command("load start");
    game.frames(2);
}

// The hub's own flags, such as goToTheCave, magnetClicked and muted, are dumped with this object.
// Callers hold the Dump in a variable while they read through the returned reference.
const nlohmann::json& hubState(const Dump& d) { return d.object("Main Camera"); }

// Nonzero selections are stored first, so the zeros can only come from the entry itself.
// chooseWorld and chooseRunner rely on this reset, as their drags are measured from the first
// item.
TEST(HubScene, EnteringTheHubChoosesTheFirstWorldAndTheFirstRunner) {
    RunnerSession game;
    enterHub(game, {{"selectedworld", 3}, {"selectedCharacter", 2}});
    EXPECT_EQ(game.pref("selectedworld"), 0);
    EXPECT_EQ(game.pref("selectedCharacter"), 0);
}

TEST(HubScene, TheFirstVisitGiftComesOncePerNamespaceAndNotToAGuestWithPoints) {
    RunnerSession game;
    enterHub(game, {});
    EXPECT_EQ(game.pref("jewelScore"), 20);
    EXPECT_EQ(game.pref("firstTimeEver"), 1);
    // Both values differ from what a gift would leave, so a second gift on the next entry would
    // show up as a changed number.
    game.setPref("jewelScore", 4);
    game.setPref("rhinoCounter", 1);
    game.command("load start");
    game.frames(2);
    EXPECT_EQ(game.pref("jewelScore"), 4) << "the gift came twice";
    EXPECT_EQ(game.pref("rhinoCounter"), 1);
    // The account has a gift of its own, given once as well.
    game.setPref("asGuest", 0);
    game.command("load start");
    game.frames(2);
    // The account keeps its values under separate keys, ending in "1" or "online". Its gift must
    // fill those and leave the guest's 4 diamonds alone.
    EXPECT_EQ(game.pref("jewelScore1"), 20);
    EXPECT_EQ(game.pref("rhinoCounteronline"), 3);
    EXPECT_EQ(game.pref("slowDownCounteronline"), 3);
    EXPECT_EQ(game.pref("firstTimeEver1"), 1);
    EXPECT_EQ(game.pref("jewelScore"), 4);

    RunnerSession withPoints;
    // Ten points already earned mark a guest who has played before: the 2 diamonds stay as they
    // are and the gift's flag is not set either.
    enterHub(withPoints, {{"Score", 10}, {"jewelScore", 2}});
    EXPECT_EQ(withPoints.pref("jewelScore"), 2);
    EXPECT_EQ(withPoints.pref("firstTimeEver"), 0);
}

// One attempt to buy a world: what the guest owns beforehand, then what the store and the offer
// must show afterwards.
struct WorldPurchase {
    const char* what;
    int world;
    int points;
    // The best distance in metres, stored as "bestdistanceCounter"; some worlds ask for it on top
    // of the points.
    int best;
    int pointsAfter;
    // The expected value of the world's own key, "world3" for world 3: 1 once bought, 0 while
    // locked.
    int unlocked;
    const char* sentence;  // shown after the purchase; "" when the panel closed
};

TEST(HubScene, AWorldIsBoughtWithEnoughPointsAndDistanceAndRefusedOtherwise) {
    // The cases sit on the edges of each condition. The beach costs 500, so 500 buys it and leaves
    // 0, while 499 is refused. Pharaoh costs 5000 and asks for 400 m: 6000 points with 399 m fail
    // on distance alone, 4000 points with 1000 m fail on points alone, and each refusal has its
    // own sentence.
    const WorldPurchase cases[] = {
        {"beach at exactly its price", 1, 500, 0, 0, 1, ""},
        {"beach one point short", 1, 499, 0, 499, 0, "sorrySentence2"},
        {"a negative total buys nothing", 1, -40, 0, -40, 0, "sorrySentence2"},
        {"pharaoh, points enough, best 399 m", 3, 6000, 399, 6000, 0, "sorrySentence400"},
        {"pharaoh, points short, best far enough", 3, 4000, 1000, 4000, 0, "sorrySentence2"},
        {"ice at exactly its price and distance", 4, 10000, 600, 0, 1, ""},
    };
    for (const WorldPurchase& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerSession game;
        enterHub(game, {{"Score", c.points}, {"bestdistanceCounter", c.best}});
        chooseWorld(game, c.world);
        // Stops the case if the drag missed its world; otherwise the purchase below would be
        // judged against another world's price.
        ASSERT_EQ(game.pref("selectedworld"), c.world);
        game.click("startButton");
        game.frames(1);
        ASSERT_TRUE(game.dump().shown("buypanel2"));
        game.click("buyworld1");
        game.frames(1);
        const Dump d = game.dump();
        EXPECT_EQ(game.pref("Score"), c.pointsAfter);
        EXPECT_EQ(game.pref("world" + std::to_string(c.world)), c.unlocked);
        // A purchase closes the offer, while a refusal keeps it open with the sorry sentence in
        // place of the question.
        EXPECT_EQ(d.shown("buypanel2"), *c.sentence != '\0');
        if (*c.sentence != '\0') {
            EXPECT_TRUE(d.shown(c.sentence));
            EXPECT_FALSE(d.shown("buySentence2"));
        }
        EXPECT_EQ(d.scene(), "start") << "buying never starts the run";
    }
}

TEST(HubScene, ALockedWorldIsOfferedBeforeALockedRunner) {
    RunnerSession game;
    // Enough for both purchases and nothing more: 7000 - 5000 for the world leaves 2000, exactly
    // the runner's price, so the score ends at 0. The 450 m clear the world's 400 m condition.
    enterHub(game, {{"Score", 7000}, {"bestdistanceCounter", 450}});
    chooseWorld(game, 3);
    chooseRunner(game, 2);
    ASSERT_EQ(game.pref("selectedCharacter"), 2);
    game.click("startButton");
    game.frames(1);
    Dump d = game.dump();
    EXPECT_TRUE(d.shown("buypanel2"));
    EXPECT_FALSE(d.shown("buypanel1"));
    EXPECT_EQ(d.text("buyText2"), "5000");
    game.click("buyworld1");
    // The same button now leads to the runner's offer, because the world is no longer locked. Each
    // press raises one offer at most.
    game.click("startButton");
    game.frames(1);
    d = game.dump();
    EXPECT_EQ(game.pref("world3"), 1);
    EXPECT_TRUE(d.shown("buypanel1"));
    EXPECT_EQ(d.text("buyText"), "2000");
    game.click("buyCharacter1");
    game.frames(2);
    EXPECT_EQ(game.pref("character2"), 1);
    EXPECT_EQ(game.pref("Score"), 0);
    EXPECT_FALSE(game.dump().shown("theLockImage2")) << "a bought runner loses its lock";
}

TEST(HubScene, OnlyTheSelectedWorldsStartHandlerActs) {
    RunnerSession game;
    enterHub(game, {});
    chooseWorld(game, 2);
    // The handlers are called by name, past the start button, so each must check for itself that
    // its world is the selected one. With the cave selected, the other four must do nothing, not
    // even play the click.
    for (const char* other : {"goToForst", "goToBeach", "goToPharaoh", "goToIce"}) {
        game.command(std::string("call repeatingBGStart.") + other);
        game.frames(1);
        const Dump d = game.dump();
        // The fallback given to value() is the opposite of what is expected, so a field absent
        // from the dump fails the check instead of passing it.
        EXPECT_FALSE(d.object("clickSound").value("playing", true)) << other << " played the click";
        EXPECT_FALSE(d.shown("buypanel2")) << other;
    }
    game.command("call repeatingBGStart.goToCave");
    game.frames(1);
    const Dump d = game.dump();
    EXPECT_TRUE(hubState(d).value("goToTheCave", false));
    EXPECT_FALSE(hubState(d).value("goToTheForst", true));
    EXPECT_TRUE(d.shown("buypanel2"));
    EXPECT_EQ(d.text("buyText2"), "1000");
}

TEST(HubScene, AStoredIndexOutOfRangeNeverBuysOrUnlocks) {
    RunnerSession game;
    // Points and distance cover every world's price, so a refusal here can only come from the bad
    // index and not from a lack of means.
    enterHub(game, {{"Score", 20000}, {"bestdistanceCounter", 900}});
    // Set after entering, since the entry would put it back to 0. The world is still the first one
    // at this point, so only the runner's index is out of range; the world's index follows below,
    // where 5 is one past the last of the five worlds.
    game.setPref("selectedCharacter", 7);
    game.command("call repeatingBGStart.goToForst");
    game.command("call repeatingBGStart.buyCharacter1");
    game.setPref("selectedworld", 5);
    for (const char* handler : {"goToForst", "goToBeach", "goToCave", "goToPharaoh", "goToIce"})
        game.command(std::string("call repeatingBGStart.") + handler);
    game.command("call repeatingBGStart.buyworld1");
    EXPECT_EQ(game.pref("Score"), 20000);
    for (const char* key : {"world1", "world2", "world3", "world4", "character1", "character2", "character3"})
        EXPECT_EQ(game.pref(key), 0) << key;
}

TEST(HubScene, AFailedExtraPurchaseClosesTheOffer) {
    RunnerSession game;
    enterHub(game, {{"Score", 100}});
    game.click("magnetButton");
    game.frames(1);
    ASSERT_TRUE(game.dump().shown("extraPanel"));
    game.click("unlockMagnet");
    game.frames(1);
    Dump d = game.dump();
    EXPECT_TRUE(d.shown("extrasorrySentence"));
    // The refusal also withdraws the pending choice of the magnet. That is why the next press of
    // the unlock button buys nothing, even with 5000 points, until the offer is closed and opened
    // again.
    EXPECT_FALSE(hubState(d).value("magnetClicked", true));
    game.setPref("Score", 5000);
    game.click("unlockMagnet");
    EXPECT_EQ(game.pref("extraMagnet"), 0) << "bought without reopening the offer";
    EXPECT_EQ(game.pref("Score"), 5000);
    game.click("extraPanelClose");
    game.click("magnetButton");
    game.click("unlockMagnet");
    EXPECT_EQ(game.pref("extraMagnet"), 1);
    // The magnet costs 3000: 5000 - 3000 leaves 2000, taken once although the unlock button was
    // pressed twice since the points were raised.
    EXPECT_EQ(game.pref("Score"), 2000);
}

TEST(HubScene, TheWorldStripChoosesTheItemWithinHalfASpacing) {
    struct Release {
        float position;
        int chosen;
    };
    // Five worlds: items at 0, 0.25, 0.5, 0.75, 1, half-spacing 0.125. A
    // finger lands within a pixel (1/1760 of the strip), so these stay clear
    // of the half-way points.
    const Release cases[] = {{0.3f, 1}, {0.2f, 1}, {0.8f, 3}, {0.05f, 0}, {0.96f, 4}};
    // Five items have four gaps between them, so the whole scroll range from 0 to 1 is 4 * 440 =
    // 1760 px of finger travel.
    constexpr float travel = 4.0f * worldSpacing;
    for (const Release& c : cases) {
        SCOPED_TRACE(c.position);
        RunnerSession game;
        enterHub(game, {});
        chooseWorld(game, 2);
        // From the middle item (0.5) to the release position.
        const int shift = static_cast<int>((c.position - 0.5f) * travel);
        // Dragging left raises the position, hence 1000 - shift. For 0.3 the shift is about -352,
        // so the finger moves right to about 1352; 0.3 lies nearest to 0.25, which is item 1.
        game.command("pointer down 1000 " + std::to_string(worldStripY));
        game.command("pointer move " + std::to_string(1000 - shift) + " " + std::to_string(worldStripY));
        game.frames(1);
        game.command("pointer up " + std::to_string(1000 - shift) + " " + std::to_string(worldStripY));
        game.frames(60);
        const Dump d = game.dump();
        // The position must still be the released one after 60 frames, within 0.002 or about three
        // pixels, which leaves room for the shift being cut to whole pixels.
        EXPECT_NEAR(d.object("worldItems").value("scroll_pos", -1.0), c.position, 2e-3);
        EXPECT_EQ(game.pref("selectedworld"), c.chosen);
    }
}

TEST(HubScene, TheNewsButtonAndTheAccountsNameShowWhatIsStored) {
    struct Visit {
        const char* what;
        int asGuest;
        const char* news;    // "" stores none
        const char* stored;  // "userNamePref"
        const char* shown;   // in userNameText
    };
    const Visit cases[] = {
        {"an account with news", 0, "new update", "ann k@L@lO@kb", "ann .b"},
        {"an account without news", 0, "", "dollark_L_lO_k k-L-lO-k1", "dollar$ #1"},
        {"a guest sees no name", 1, "new update", "ann", ""},
    };
    for (const Visit& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerSession game;
        game.command("load main");
        game.setPref("asGuest", c.asGuest);
        if (*c.news != '\0') game.command(std::string("pref sets MyNews ") + c.news);
        game.command(std::string("pref sets userNamePref ") + c.stored);
        game.command("load start");
        game.frames(1);
        const Dump d = game.dump();
        EXPECT_EQ(d.shown("newsBtn"), *c.news != '\0');
        if (*c.news != '\0') {
            EXPECT_EQ(d.text("newsTxt"), c.news);
        }
        EXPECT_FALSE(d.shown("shopPanel"));
        // The "?" fallback keeps the guest's case honest: an object without a text would not pass
        // for an empty name.
        EXPECT_EQ(d.object("userNameText").value("text", "?"), c.shown);
    }
}

TEST(HubScene, TheMusicButtonMutesAndUnmutesTheHubsMusic) {
    RunnerSession game;
    enterHub(game, {});
    game.click("musicButton");
    Dump d = game.dump();
    // Muting is a flag beside playback and does not stop it, so the music is still playing at the
    // end of the test.
    EXPECT_TRUE(hubState(d).value("musicINdicator", false));
    EXPECT_TRUE(hubState(d).value("muted", false));
    game.click("musicButton");
    d = game.dump();
    EXPECT_FALSE(hubState(d).value("musicINdicator", true));
    EXPECT_FALSE(hubState(d).value("muted", false));
    EXPECT_TRUE(hubState(d).value("playing", false)) << "the music plays on, muted or not";
}

TEST(HubScene, OpenedStraightAwayItLeavesTheFirstStartUpToTheMainPage) {
    RunnerSession game({"--scene", "start"});
    game.frames(2);
    EXPECT_EQ(game.dump().scene(), "start");
    // This key stays 0 because the main page was never loaded; the hub must not do that page's
    // first start-up in its place.
    EXPECT_EQ(game.pref("doThisONlyOneTime"), 0);
    // Its start still plays: the run readies the store itself.
    game.click("startButton");
    game.frames(2);
    EXPECT_EQ(game.dump().scene(), "mainJungle");
    EXPECT_EQ(game.pref("asGuest"), 1);
}

TEST(HubScene, AWholeVisitFromTheForestBackToTheHubAndOnToTheBeach) {
    RunnerSession game;
    enterHub(game, {});
    game.click("startButton");
    game.frames(2);
    ASSERT_EQ(game.dump().scene(), "mainJungle");
    // The autopilot plays past the first challenge (200 m, 500 points).
    game.command("bot on");
    game.playUntilClock(52.0f);
    game.command("bot off");
    // The forest run has to pay for the beach by itself, so the test stops here if it earned less
    // than the price.
    ASSERT_GE(game.pref("Score"), 500) << "the run earned too little to buy the beach";
    const int earned = game.pref("Score");
    game.key("back");
    game.frames(2);
    game.click("pauseHomeButton");
    game.frames(3);
    ASSERT_EQ(game.dump().scene(), "start");
    chooseWorld(game, 1);
    game.click("startButton");
    game.click("buyworld1");
    EXPECT_EQ(game.pref("world1"), 1);
    EXPECT_EQ(game.pref("Score"), earned - 500);
    // Buying only unlocks the world, so a second press of the start button is needed to leave for
    // the beach.
    game.click("startButton");
    game.frames(2);
    EXPECT_EQ(game.dump().scene(), "beach");
}

}  // namespace hub_scenarios
