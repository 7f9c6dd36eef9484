// Leaving the run from the results: the restart of each world, the way back
// to the hub and the store buttons.

#include "platform/core/scene_registry.h"
#include "platform/core/time.h"
#include "progress/world_table.h"
#include "run_test_support.h"

namespace run_test {
namespace {

// Presses the buttons that lead out of a run and checks which scene or store page follows. press()
// runs an operation the way a button callback does, so a scene load it asks for waits for the end
// of the frame: tests look at the old scene first, step one frame, and then look at the new one.
// dieAfter() brings a run to its results. The restart table is checked without a scene.
class Leaving : public RunSceneTest {
protected:
    // As the button of the results panel runs it: inside a callback, so the
    // scene it loads comes at the end of the frame.
    template <class F>
    void press(F operation) {
        // Calling the operation directly would skip the callback in which the load is put off, and
        // the checks made before the next frame would lose their meaning.
        platform::invokeGuarded(player(), "onClick", operation);
    }
    void dieAfter(int frameCount) {
        loadRun();
        frames(frameCount);
        dieByBear();
        playFor(2.5);
    }
};

TEST_F(Leaving, EachWorldsRestartLoadsItsOwnScene) {
    using Restart = void (game::move_sc::*)();
    struct Case {
        Restart restart;
        const char* scene;
    };
    const Case cases[] = {{&game::move_sc::restartScene, "mainJungle"},
                          {&game::move_sc::restartBeachScene, "beach"},
                          {&game::move_sc::restartCaveScene, "cave"},
                          {&game::move_sc::restartPharaohScene, "pharaoh"},
                          {&game::move_sc::restartIceScene, "ice"}};
    for (const Case& c : cases) {
        // The case before left its own world active, so the hub and then the run are loaded again
        // to give every restart the same start.
        loadRun("start");
        loadRun();
        frames(5);
        // The parentheses are needed: a call binds tighter than .*, so the member pointer must be
        // joined to the player first.
        press([&] { (player().*c.restart)(); });
        frames(1);
        EXPECT_EQ(engine.scenes().activeName(), c.scene);
    }
}

TEST(RestartOperations, TheWorldTableNamesEachWorldsOwnRestart) {
    using Restart = game::move_sc::Operation;
    const Restart expected[] = {&game::move_sc::restartScene, &game::move_sc::restartBeachScene,
                                &game::move_sc::restartCaveScene, &game::move_sc::restartPharaohScene,
                                &game::move_sc::restartIceScene};
    // Fatal on purpose, since the loop below uses each world's index to read from this array.
    ASSERT_EQ(std::size(expected), progress::worlds.size());
    for (const progress::WorldEntry& world : progress::worlds)
        EXPECT_EQ(game::move_sc::restartOperationOf(world.index), expected[static_cast<std::size_t>(world.index)])
            << world.restartOperation;
    // -1 and worldCount are the nearest values outside the valid range 0 to worldCount - 1; both
    // must give a null operation, which a caller has to check for.
    EXPECT_EQ(game::move_sc::restartOperationOf(-1), nullptr);
    EXPECT_EQ(game::move_sc::restartOperationOf(progress::worldCount), nullptr);
}

TEST_F(Leaving, ARestartKeepsTheBestAndStartsTheChallengesAfresh) {
    store.setInt("bestdistanceCounter", 3);
    for (int n = 1; n <= 7; ++n) {
        store.setInt("fromChallenge" + std::to_string(n), 1);
        store.setInt("fromChallenge" + std::to_string(n) + "online", 1);
    }
    store.setInt("rhinoCounter", 1);
    // 300 frames are 5 s, and at 4 m per second the run reaches 20 m. That beats the stored best
    // of 3, hence the 20 expected below.
    dieAfter(300);
    store.setInt("rhino", 1);
    // Pausing sets the time scale to 0, so the 1 found after the restart shows that the restart
    // puts it back.
    player().pasueScene();
    press([&] { player().restartScene(); });
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(store.getInt("rhino"), 0);
    EXPECT_EQ(store.getInt("justStarted"), 1);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(store.getInt("fromChallenge" + std::to_string(n)), 0);
        EXPECT_EQ(store.getInt("fromChallenge" + std::to_string(n) + "online"), 0);
    }
    EXPECT_EQ(store.getInt("bestdistanceCounter"), 20);
    // No frame has passed yet, so these panels belong to the old scene: the restart itself swaps
    // them before the new scene comes in.
    EXPECT_FALSE(shown("gameOverPanel"));
    EXPECT_TRUE(shown("topPanel"));
    frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
    EXPECT_EQ(game::move_sc::timer, 0.0f);  // the new run's set-up
    EXPECT_FALSE(player().alreadyDead2);
    EXPECT_FALSE(shown("gameOverPanel"));
}

TEST_F(Leaving, TheWayBackLoadsTheHub) {
    dieAfter(60);
    press([&] { player().backToMain(); });
    EXPECT_EQ(plays("clickSound"), 1);
    // The load is still pending here; only the frame that follows makes the hub active.
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
    frames(1);
    EXPECT_EQ(engine.scenes().activeName(), "start");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(Leaving, RateUsOpensTheGamesStorePage) {
    loadRun();
    player().OnClickRateUs();
    ASSERT_EQ(device.openedAddresses().size(), 1u);
    EXPECT_EQ(device.openedAddresses()[0],
              "https://play.google.com/store/apps/details?id=" + platform::device::appInfo().identifier);
}

TEST_F(Leaving, TheStoreButtonOpensThePublishersPageWhenOneIsSet) {
    loadRun();
    player().openStore();
    // Without an address nothing is opened, yet the click still sounds, which is why two clicks
    // are expected at the end.
    EXPECT_TRUE(device.openedAddresses().empty());
    player().publisherPageAddress = "https://play.google.com/store/apps/dev?id=42";
    player().openStore();
    ASSERT_EQ(device.openedAddresses().size(), 1u);
    EXPECT_EQ(device.openedAddresses()[0], "https://play.google.com/store/apps/dev?id=42");
    EXPECT_EQ(plays("clickSound"), 2);
}

}  // namespace
}  // namespace run_test
