// The tile stream: placing on "tileEnd", the choice of pattern over a run and
// across runs, the end checks, the spawner and the run scene's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/logged_errors.h"
#include "world/stream/pattern_choice.h"
#include "world/stream/repeating_bg.h"
#include "world/stream/spawner.h"
#include "platform/device/device.h"
#include "world/stream/tile_end_check.h"
#include "world/stream/unload_this.h"
#include "world_test_support.h"

namespace {

using platform::GameObject;
using platform::Prefab;

TEST(PatternChoice, ARepeatMovesOnByOneAndTheLastWrapsTo1) {
    struct Case {
        int index, previous, expected;
    };
    // Only an equal previous index changes anything: 4 after 4 gives 5, but 5 after 4 stays 5.
    // After the last index comes 1, not 0. The 100 lies outside 0 to 5 and so matches no index.
    const Case cases[] = {{5, 5, 1}, {2, 2, 3}, {0, 0, 1}, {4, 4, 5}, {3, 100, 3}, {5, 4, 5}, {0, 100, 0}};
    for (const Case& c : cases) EXPECT_EQ(game::stream::avoidRepeat(c.index, c.previous), c.expected);
}

TEST(PatternChoice, ACycleUsesEveryIndexOnceThenStartsAfresh) {
    platform::Random random(99);
    std::vector<int> used;
    // The list is carried over from cycle to cycle. It is emptied by the first draw of the next
    // cycle, not by the sixth draw of this one, which is why it still holds six entries at the end
    // of each pass.
    for (int cycle = 0; cycle < 50; ++cycle) {
        std::set<int> drawn;
        for (int i = 0; i < 6; ++i) drawn.insert(game::stream::uniqueDraw(used, random));
        EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(used.size(), 6U);
    }
    // The seventh draw empties the full list and starts the next cycle with it.
    const int next = game::stream::uniqueDraw(used, random);
    // The list holds the new draw alone, so that index cannot come up again within the new cycle.
    EXPECT_EQ(used, std::vector<int>{next});
}

// Counts the end markers its object meets.
class MarkerCount : public platform::Component {
public:
    int seen = 0;
    void onTriggerEnter(const platform::Contact& contact) override { seen += contact.otherTag == "tileEnd" ? 1 : 0; }
};

// A run scene whose tile stream places six small patterns, an introductory
// one and the regular occupant of slot 0; each copy notes its name.
class TileStreamTest : public world_test::WorldTest {
protected:
    TileStreamTest() {
        extraBuild = [this](platform::Scene& s) {
            GameObject& holder = object(s, "tileStream", "Untagged", {0.0f, 0.0f});
            auto& stream = holder.addComponent<game::repeatingBG>();
            for (int i = 0; i < 6; ++i) stream.TilePatterns.push_back(pattern("pattern" + std::to_string(i)));
            // Entry 0 is the regular pattern for slot 0 and entry 1 the introduction, so the order
            // matters. Entry 0 repeats TilePatterns[0], so slot 0 still yields "pattern0" once the
            // introduction is over.
            stream.TilePatternsFirstSTart = {stream.TilePatterns[0], pattern("introduction")};
            stream.startXTile = 24.5f;
            stream.startGroundMain = object(s, "startGroundMain", "Ground", {0.0f, -2.0f}).ref();
        };
    }

    Prefab pattern(const std::string& name) {
        // The name is captured by value because the prefab's builder runs long after this call has
        // returned. It notes the name as the copy is made, so placed keeps the order of placing
        // whatever becomes of the copies.
        return Prefab(name, [this, name](platform::Scene& s) -> GameObject& {
            placed.push_back(name);
            return s.createObject(name);
        });
    }

    // Looked up on every call, since each loadRun builds a new stream. Don't keep the reference
    // across a load.
    game::repeatingBG& stream() const { return *engine.find("tileStream")->getComponent<game::repeatingBG>(); }

    // Asks for one more pattern and lets the stream place it.
    void placeNext() {
        // The stream puts the flag back to 0 when it places, so each request has to raise it
        // again.
        store.setInt("tileEnd", 1);
        frames(1);
    }
    // The run's first frame places its first pattern; then `more` on request.
    std::vector<std::string> playRun(int more) {
        // Cleared before the load so that the list holds this run only. The result has one name
        // more than asked for: playRun(60) gives 61. The store keeps its values between calls, so
        // a second call acts as the next run on the same device.
        placed.clear();
        loadRun();
        frames(1);
        for (int i = 0; i < more; ++i) placeNext();
        return placed;
    }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::vector<std::string> placed;
};

TEST_F(TileStreamTest, TheFirstRunOnADeviceBeginsWithTheIntroductionAndNeverShowsItAgain) {
    const std::vector<std::string> run = playRun(60);
    ASSERT_EQ(run.size(), 61U);
    EXPECT_EQ(run[0], "introduction");
    EXPECT_EQ(store.getInt("firstPlaying"), 1);
    // Index 0 counts as used by the introduction: the rest of the cycle is 1 to 5.
    const std::set<std::string> nextFive(run.begin() + 1, run.begin() + 6);
    // Positions 1 to 5 of the run, the end iterator being exclusive. Had index 0 not been entered
    // as used, "pattern0" could turn up among them.
    EXPECT_EQ(nextFive, (std::set<std::string>{"pattern1", "pattern2", "pattern3", "pattern4", "pattern5"}));
    EXPECT_EQ(count(run, "introduction"), 1);
    EXPECT_GT(count(run, "pattern0"), 0) << "slot 0 holds its regular pattern again";
}

// In the second run the introduction sits in slot 0 and is drawn like any other pattern, so it
// takes the place of "pattern0" in the cycle. firstPlaying goes from 1 to 2 and then stays there,
// which ends the introduction for good.
TEST_F(TileStreamTest, TheSecondRunMayDrawTheIntroductionAnywhereAndTheThirdNever) {
    store.setInt("firstPlaying", 1);
    // Five requests and the opening placement make six, one full cycle. Within a run's first cycle
    // the draws all differ, so no index is moved on as a repeat and the set must be complete.
    const std::vector<std::string> second = playRun(5);
    EXPECT_EQ(store.getInt("firstPlaying"), 2);
    const std::set<std::string> cycle(second.begin(), second.end());
    EXPECT_EQ(cycle, (std::set<std::string>{"introduction", "pattern1", "pattern2", "pattern3", "pattern4",
                                            "pattern5"}));

    const std::vector<std::string> third = playRun(60);
    EXPECT_EQ(store.getInt("firstPlaying"), 2);
    EXPECT_EQ(count(third, "introduction"), 0);
    // Only the first cycle can be checked this way. At the start of a later one a draw may equal
    // the last index and be moved on, so six placements in a row need not be six different
    // patterns.
    const std::set<std::string> firstCycle(third.begin(), third.begin() + 6);
    EXPECT_EQ(firstCycle.size(), 6U);
    EXPECT_EQ(firstCycle.count("pattern0"), 1U);
}

TEST_F(TileStreamTest, APatternIsPlacedAtTheSpawnPointAndTheRunsCountStartAfresh) {
    // At 2 the introduction is over, so only the regular patterns take part.
    store.setInt("firstPlaying", 2);
    playRun(2);
    // One pattern from the first frame and two on request.
    EXPECT_EQ(stream().tileCounter, 3);
    GameObject* newest = engine.find(placed.back());
    ASSERT_NE(newest, nullptr);
    EXPECT_FLOAT_EQ(newest->transform().position().x, 24.5f);
    EXPECT_FLOAT_EQ(newest->transform().position().y, 5.281113f);
    // A copy stands at the root of the scene, not under the stream's own object.
    EXPECT_EQ(newest->transform().parent(), nullptr);
    EXPECT_EQ(stream().theTileNo, stream().TilePatterns[static_cast<std::size_t>(stream().rand)]);

    playRun(0);  // a restart
    EXPECT_EQ(stream().tileCounter, 1);
    EXPECT_EQ(stream().randomList.size(), 1U);
}

// Never the same pattern twice in a row; a draw equal to the last index moves
// on by one (5 to 1), and the moved index is not entered as used.
TEST_F(TileStreamTest, NoPatternTwiceInARowAndA5After5Becomes1) {
    store.setInt("firstPlaying", 2);
    loadRun();
    frames(1);
    int previous = stream().rand;
    int wrapsFrom5 = 0;
    for (int i = 0; i < 1200; ++i) {
        placeNext();
        const game::repeatingBG& s = stream();
        ASSERT_NE(s.rand, previous) << "placement " << i;
        // The last entry of the list is the index as drawn, while rand is the index that was
        // placed. They differ only when the draw repeated the previous index: 2 after 2 leaves 2
        // in the list and places 3, and 5 after 5 leaves 5 and places 1.
        const int drawn = s.randomList.back();
        if (drawn != s.rand) {
            EXPECT_EQ(drawn, previous);
            EXPECT_EQ(s.rand, drawn == 5 ? 1 : drawn + 1);
            wrapsFrom5 += drawn == 5 ? 1 : 0;
        }
        EXPECT_EQ(s.previousRandom, s.rand);
        previous = s.rand;
    }
    // Without this count the test could pass on a run that never drew a 5 after a 5.
    EXPECT_GT(wrapsFrom5, 0) << "the run met the wrap from 5 to 1";
}

TEST_F(TileStreamTest, TwoEndMarkersReachingTheCheckInOneFramePlaceOnePattern) {
    store.setInt("firstPlaying", 2);
    playRun(0);
    MarkerCount* markers = nullptr;
    build([&](platform::Scene& s) {
        // The check and both markers share x = -10, and the check reaches from -5 to 5 in height,
        // so both markers touch it as soon as physics runs.
        GameObject& check = trigger(s, "check", "Untagged", {-10.0f, 0.0f}, {0.5f, 10.0f});
        check.addComponent<game::tileEndCheck>();
        // Sits on the same object as the check and so receives the same contacts, which proves
        // that there really were two.
        markers = &check.addComponent<MarkerCount>();
        for (float y : {-1.0f, 1.0f}) object(s, "marker", "tileEnd", {-10.0f, y}).addComponent<platform::physics::BoxCollider2D>();
    });
    frames(3);
    EXPECT_EQ(markers->seen, 2) << "both markers reached the check in one step";
    // The first frame's pattern and one more. The flag holds 1 however often it is raised, so two
    // markers in one step amount to a single request.
    EXPECT_EQ(placed.size(), 2U);
    EXPECT_EQ(stream().tileCounter, 2);
    EXPECT_EQ(store.getInt("tileEnd"), 0);
}

TEST_F(TileStreamTest, TheDestroyCheckRaisesItsOwnFlagOnlyForEndMarkers) {
    playRun(0);
    build([this](platform::Scene& s) {
        trigger(s, "destroyCheck", "Untagged", {-20.0f, 0.0f}, {0.5f, 10.0f}).addComponent<game::tileEndCheckDestroy>();
        // An object without the end marker's tag comes first and alone, so that a flag raised by
        // just any contact would show before the marker arrives.
        object(s, "nut", "nut", {-20.0f, 2.0f}).addComponent<platform::physics::BoxCollider2D>();
    });
    frames(3);
    EXPECT_EQ(store.getInt("tileEndDestroy"), 0);
    build([this](platform::Scene& s) { object(s, "marker", "tileEnd", {-20.0f, -2.0f}).addComponent<platform::physics::BoxCollider2D>(); });
    frames(3);
    EXPECT_EQ(store.getInt("tileEndDestroy"), 1) << "no tile takes it in this scene";
    EXPECT_EQ(store.getInt("tileEnd"), 0);
}

TEST_F(TileStreamTest, TheStartGroundKeepsGoingAt7AfterTheDeath) {
    playRun(0);
    player().alreadyDead2 = true;
    const float x0 = engine.find("startGroundMain")->transform().position().x;
    seconds(2.0);
    // 7 units per second over 2 seconds make 14. The death flag, which brings tiles to a halt, has
    // no effect on this piece.
    EXPECT_NEAR(engine.find("startGroundMain")->transform().position().x, x0 - 14.0f, 1e-3f);
}

TEST_F(TileStreamTest, ASceneWithoutSixPatternsPlacesNothingAndSaysWhy) {
    // Has to stay in scope while the run below logs its error.
    const test_support::ExpectLoggedError expect("no pattern will be placed");
    extraBuild = [this, full = extraBuild](platform::Scene& s) {
        // The full scene is built first, because the stream must exist before one of its six
        // patterns can be taken away.
        full(s);
        s.find("tileStream")->getComponent<game::repeatingBG>()->TilePatterns.pop_back();
    };
    // Started before the run, since the message is logged while the run plays.
    const platform::log::Capture capture;
    playRun(3);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(capture.contains("tile stream: the scene gives 5 tile patterns"));
}

TEST_F(TileStreamTest, TheSpawnerPlacesItsNutsWhereItStandsAtTheActivationZone) {
    playRun(0);
    build([this](platform::Scene& s) {
        // The zone reaches from -5 to 5 in height around x = 3, so the spawner at 2.5 lies inside
        // it from the start.
        trigger(s, "zone", "nutIntial", {3.0f, 0.0f}, {1.0f, 10.0f});
        GameObject& spawnerObject = object(s, "spawner", "Untagged", {3.0f, 2.5f});
        spawnerObject.addComponent<platform::physics::BoxCollider2D>().setSize({0.2f, 0.2f});
        spawnerObject.addComponent<game::Spawner>().Nuts =
            Prefab("nutGroup", [](platform::Scene& scene) -> GameObject& { return scene.createObject("nutGroup"); });
    });
    frames(3);
    // Three frames of contact give one group, not one per frame.
    ASSERT_EQ(countNamed("nutGroup"), 1);
    // The prefab's builder sets no position, so the place can only come from the spawner.
    EXPECT_FLOAT_EQ(engine.find("nutGroup")->transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(engine.find("nutGroup")->transform().position().y, 2.5f);
}

TEST_F(TileStreamTest, TheSceneButtonsResetTheTimeHideThePanelAndLoad) {
    struct Case {
        void (game::repeatingBG::*press)();
        const char* scene;
    };
    const Case cases[] = {{&game::repeatingBG::restartScene, "mainJungle"},
                          {&game::repeatingBG::restartBeachScene, "beach"},
                          {&game::repeatingBG::restartCaveScene, "cave"},
                          {&game::repeatingBG::backToMain, "start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Every case needs a new run, because the press before it has loaded another scene.
        playRun(0);
        build([this](platform::Scene& s) {
            stream().gameOverPanel = object(s, "gameOverPanel", "Untagged", {}).ref();
            stream().clickSound = sound(s, "click");
        });
        // Stops the time, so that the 1 expected below can only come from the press.
        engine.time().setTimeScale(0.0);
        // Plays are compared with the count before the press, which keeps earlier cases out of the
        // result.
        const int clicks = plays("click");
        // As a click: inside a callback, the load waits for the end of the frame.
        game::repeatingBG& generator = stream();
        platform::invokeGuarded(generator, "onClick", [&] { (generator.*c.press)(); });
        // The press has only asked for the load. The old scene is still active, which is what
        // allows the panel and the click to be checked before the frame runs.
        EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
        EXPECT_EQ(engine.find("gameOverPanel"), nullptr) << "hidden at once";
        EXPECT_EQ(plays("click"), clicks + 1);
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
        frames(1);
        EXPECT_EQ(engine.scenes().activeName(), c.scene);
    }
}

TEST_F(TileStreamTest, TheMusicToggleMutesAndUnmutesTheStreamsOwnSound) {
    playRun(0);
    platform::render::SpriteRef on = platform::render::Sprite::fromSvg(
        "musicOn", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
    platform::render::SpriteRef off = platform::render::Sprite::fromSvg(
        "noMusic", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
    platform::ui::Image* picture = nullptr;
    build([&](platform::Scene& s) {
        GameObject& button = s.createObject("musicButton");
        picture = &button.addComponent<platform::ui::Image>();
        stream().musicButton = button.addComponent<platform::ui::Button>();
        stream().musicOn = on;
        stream().noMusic = off;
        // The source goes on the stream's own object, the one whose sound the toggle mutes.
        engine.find("tileStream")->addComponent<platform::audio::AudioSource>();
    });
    auto* music = engine.find("tileStream")->getComponent<platform::audio::AudioSource>();
    stream().stopMusic();
    EXPECT_TRUE(music->mute());
    // The indicator is true while the music is muted, not while it plays.
    EXPECT_TRUE(stream().musicINdicator);
    EXPECT_EQ(picture->sprite(), off);
    stream().stopMusic();
    EXPECT_FALSE(music->mute());
    EXPECT_FALSE(stream().musicINdicator);
    EXPECT_EQ(picture->sprite(), on);
}

TEST_F(TileStreamTest, TheStoreButtonOpensTheMakersAppsAfterTheClick) {
    // The callback stands in for the system's opener and reports success, so no browser starts.
    // The device itself keeps the list of opened addresses.
    platform::device::Device device([](const std::string&) { return true; });
    engine.provide<platform::device::Device>(&device);
    playRun(0);
    build([this](platform::Scene& s) { stream().clickSound = sound(s, "click"); });
    stream().openStore();
    EXPECT_TRUE(device.openedAddresses().empty()) << "no address set: nothing opens";
    stream().storeAddress = "https://play.google.com/store/apps/dev?id=1";
    stream().openStore();
    ASSERT_EQ(device.openedAddresses().size(), 1U);
    EXPECT_EQ(device.openedAddresses()[0], "https://play.google.com/store/apps/dev?id=1");
    // Both presses clicked, including the one that opened nothing.
    EXPECT_EQ(plays("click"), 2);
    // The engine belongs to the fixture and outlives the local device, so the pointer must be
    // withdrawn before the device goes out of scope.
    engine.provide<platform::device::Device>(nullptr);
}

TEST_F(TileStreamTest, UnloadingTheGameOverSceneTouchesNothingElse) {
    // This only makes the scene known by name. It is not loaded until loadAdditive, so the first
    // press finds nothing to unload.
    engine.scenes().add("gameOverScene", [](platform::Scene& s) { s.createObject("gameOverThing"); });
    playRun(0);
    GameObject& holder = *engine.find("tileStream");
    // The button is part of the run's scene, not of the one it unloads, so it is still there after
    // its own press.
    auto& button = holder.addComponent<game::unloadThis>();
    {
        // Its own block ends the capture before the real unload begins, so the single expected
        // line belongs to the first press alone.
        const platform::log::Capture capture;
        button.unloadThisOne();
        ASSERT_EQ(capture.lines().size(), 1U);
        EXPECT_EQ(capture.lines()[0], "unloadThis: \"gameOverScene\" is not loaded; nothing to unload");
    }
    ASSERT_TRUE(engine.scenes().loadAdditive("gameOverScene"));
    ASSERT_NE(engine.find("gameOverThing"), nullptr);
    // Pressed as a click would be, inside a callback; the frame that follows lets the unload
    // finish.
    platform::invokeGuarded(button, "onClick", [&] { button.unloadThisOne(); });
    frames(1);
    EXPECT_EQ(engine.find("gameOverThing"), nullptr);
    EXPECT_EQ(engine.scenes().activeName(), "mainJungle");
}

}  // namespace
