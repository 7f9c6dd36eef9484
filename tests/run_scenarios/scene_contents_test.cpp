// What every run scene holds once built: the objects found by name, every
// reference of the player controller filled, and a play screen whose controls
// a thumb can hit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hub/ads/interstitial_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progress/world_table.h"
#include "run/camera_shake.h"
#include "run/exit_code1.h"
#include "run/grounded.h"
#include "run/move_sc.h"
#include "run_scenarios/in_process_game.h"
#include "world/levels/runner_body.h"
#include "world/stream/repeating_bg.h"

namespace {

using platform::GameObject;
using run_scenarios::InProcessGame;

// Loads a run scene into an in-process game and inspects what is there: components, references and
// screen rectangles. SetUp goes through main to the scene named by the test parameter and runs one
// frame, so each parameterised test starts on its own freshly loaded scene. Lookups by name go
// through named(), which throws when nothing is found, so a test stops at the missing object. The
// two plain tests at the end build their own game, one to walk the world table from scene to scene
// and one to compare build indices.
class RunSceneContents : public ::testing::TestWithParam<std::string> {
protected:
    // A fatal failure in here makes the framework skip the test body, so no test goes on to
    // inspect the wrong scene.
    void SetUp() override {
        game.command("load main");
        const auto answer = game.command("load " + GetParam());
        // The default for a missing key turns an answer without a scene into an ordinary mismatch
        // with the parameter.
        ASSERT_EQ(answer.value("scene", ""), GetParam());
        game.command("frames 1");
    }
    // Throws instead of asserting because the ASSERT macros only work in functions returning void,
    // while this one has to hand back a reference. The framework reports the exception as a
    // failure of the running test, with the object's name in the message.
    GameObject& named(const char* name) {
        GameObject* o = game.engine.find(name);
        if (o == nullptr) throw std::runtime_error(std::string("no active object ") + name);
        return *o;
    }
    // Needs a player that carries a move_sc, as the component pointer is dereferenced directly.
    game::move_sc& run() { return *named("player").getComponent<game::move_sc>(); }

    // The framework constructs a new fixture for every test, so nothing a test does to this game
    // reaches the next one.
    InProcessGame game;
};

// Pointers that are read further on are checked with ASSERT, which ends the test before a null is
// dereferenced. Everything else uses EXPECT, so one run can report several differences in the same
// scene.
TEST_P(RunSceneContents, HoldsTheObjectsTheRunFindsByName) {
    GameObject& player = named("player");
    EXPECT_EQ(player.tag(), "Player");
    const auto* body = player.getComponent<platform::physics::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), platform::physics::BodyType::Dynamic);
    // A dynamic body that was free to rotate could be tipped over by its contacts.
    EXPECT_TRUE(body->constraints().freezeRotation);
    // The expected values come from the same RunnerBody constants the level code offers, not from
    // numbers repeated here, so retuning the runner needs no edit in this test, but a scene
    // holding an old value fails.
    EXPECT_FLOAT_EQ(body->gravityScale(), game::levels::RunnerBody::gravityScale);
    EXPECT_FLOAT_EQ(body->mass(), game::levels::RunnerBody::mass);
    const auto* capsule = player.getComponent<platform::physics::CapsuleCollider2D>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->size(), game::levels::RunnerBody::capsuleSize);
    EXPECT_NE(player.getComponent<platform::render::Animator>(), nullptr);

    GameObject& sensor = named("groundCheck");
    // Comparing with the player's address demands a direct child: a sensor nested one level
    // deeper, or hung on another object with the same tag, fails.
    EXPECT_EQ(sensor.parent(), &player);
    EXPECT_NE(sensor.getComponent<game::grounded>(), nullptr);
    const auto* feet = sensor.getComponent<platform::physics::BoxCollider2D>();
    ASSERT_NE(feet, nullptr);
    EXPECT_FALSE(feet->isTrigger()) << "the landings are its collisions";
    EXPECT_EQ(feet->offset(), game::levels::RunnerBody::sensorOffset);

    EXPECT_NE(named("winningTxt").getComponent<platform::render::Animator>(), nullptr);
    // "driver" rides under the hidden driverImg until a rhino ride shows it.
    const platform::Transform* driver = player.transform().find("driverImg/driver");
    // Reached by path from the player's transform and not through named(), whose error speaks of
    // active objects, since this one sits under a hidden parent.
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(driver->gameObject().getComponent<platform::render::SpriteRenderer>(), nullptr);

    GameObject& camera = named("Main Camera");
    EXPECT_NE(camera.getComponent<platform::render::Camera>(), nullptr);
    EXPECT_NE(camera.getComponent<game::CameraShake>(), nullptr);
    EXPECT_NE(camera.getComponent<game::hub::rewardedAdScript>(), nullptr);
    EXPECT_NE(camera.getComponent<game::hub::interstitialAdManager>(), nullptr);
    // Searched by type, so the object carrying it may have any name.
    EXPECT_NE(game.engine.activeScene()->findObjectOfType<game::ExitCode1>(), nullptr);
}

// Turns each reference into a bool beside its name, then reports on the whole table. A reference
// added to the controller is not covered until it gets a row of its own here.
TEST_P(RunSceneContents, FillsEveryReferenceOfThePlayerController) {
    const game::move_sc& r = run();
    struct Field {
        const char* name;
        bool filled;
    };
    const Field fields[] = {
        {"spriteRenderer", bool(r.spriteRenderer)},   {"newSpriteplane1", bool(r.newSpriteplane1)},
        {"newSpriteplane2", bool(r.newSpriteplane2)}, {"newSpriteplane3", bool(r.newSpriteplane3)},
        {"newSpriteplane5", bool(r.newSpriteplane5)}, {"newSpriteplane6", bool(r.newSpriteplane6)},
        {"newSpriteplane7", bool(r.newSpriteplane7)}, {"newSpriteplane8", bool(r.newSpriteplane8)},
        {"newSpriteplane9", bool(r.newSpriteplane9)}, {"newSpriteplane11", bool(r.newSpriteplane11)},
        {"newSpriteplane22", bool(r.newSpriteplane22)}, {"newSpriteplane33", bool(r.newSpriteplane33)},
        {"newSpriteplane55", bool(r.newSpriteplane55)}, {"newSpriteRhino", bool(r.newSpriteRhino)},
        {"newplayerIcon", bool(r.newplayerIcon)},     {"ScoreText", bool(r.ScoreText)},
        {"jewelScoreText", bool(r.jewelScoreText)},   {"bestDistanceScoreText", bool(r.bestDistanceScoreText)},
        {"theText", bool(r.theText)},                 {"topPanel", bool(r.topPanel)},
        {"bonusImg", bool(r.bonusImg)},               {"bonusText", bool(r.bonusText)},
        {"neededDistance", bool(r.neededDistance)},   {"neededDistanceM", bool(r.neededDistanceM)},
        {"yourSlider", bool(r.yourSlider)},           {"theBounsText", bool(r.theBounsText)},
        {"newRecordTxt", bool(r.newRecordTxt)},       {"victorySound", bool(r.victorySound)},
        {"jumpSound", bool(r.jumpSound)},             {"playSound", bool(r.playSound)},
        {"jewelSound", bool(r.jewelSound)},           {"theParticle", bool(r.theParticle)},
        {"magnetSound", bool(r.magnetSound)},         {"superSound", bool(r.superSound)},
        {"tikSound", bool(r.tikSound)},               {"rhinoSound", bool(r.rhinoSound)},
        {"rhinoRun", bool(r.rhinoRun)},               {"playerMagnet", bool(r.playerMagnet)},
        {"extraMagnetrigid", bool(r.extraMagnetrigid)}, {"superEffect", bool(r.superEffect)},
        {"driverImg", bool(r.driverImg)},             {"cameraShake", bool(r.cameraShake)},
        {"magnetImage", bool(r.magnetImage)},         {"rhinoImage", bool(r.rhinoImage)},
        {"superImage", bool(r.superImage)},           {"slowImage", bool(r.slowImage)},
        {"magnetText", bool(r.magnetText)},           {"rhinoText", bool(r.rhinoText)},
        {"superText", bool(r.superText)},             {"slowText", bool(r.slowText)},
        {"magnetBack", bool(r.magnetBack)},           {"rhinoBack", bool(r.rhinoBack)},
        {"superback", bool(r.superback)},             {"slowback", bool(r.slowback)},
        {"rhinoButton", bool(r.rhinoButton)},         {"slowButton", bool(r.slowButton)},
        {"rhinoCounterText", bool(r.rhinoCounterText)}, {"slowDownText", bool(r.slowDownText)},
        {"loseSound", bool(r.loseSound)},             {"dizzySound", bool(r.dizzySound)},
        {"dizzyEffect", bool(r.dizzyEffect)},         {"countingScore", bool(r.countingScore)},
        {"highscoreImgObjstamp", bool(r.highscoreImgObjstamp)}, {"buttonAppearSound", bool(r.buttonAppearSound)},
        {"clickSound", bool(r.clickSound)},           {"gameOverPanel", bool(r.gameOverPanel)},
        {"gameOverScore", bool(r.gameOverScore)},     {"gameOverDistance", bool(r.gameOverDistance)},
        {"gameOverBestDistance", bool(r.gameOverBestDistance)}, {"highscoreImgObj", bool(r.highscoreImgObj)},
        {"continueButton", bool(r.continueButton)},   {"moreGamesButton", bool(r.moreGamesButton)},
        {"mainMenuButton", bool(r.mainMenuButton)},   {"restartButton", bool(r.restartButton)},
        {"continuePanel", bool(r.continuePanel)},     {"buyText", bool(r.buyText)},
        {"sorryText", bool(r.sorryText)},             {"DiamondImageContinue", bool(r.DiamondImageContinue)},
        {"buyDiamondsButton", bool(r.buyDiamondsButton)}, {"buyDiamondsButtonLoading", bool(r.buyDiamondsButtonLoading)},
        {"pausePanel", bool(r.pausePanel)},           {"pauseButton", bool(r.pauseButton)},
    };
    // EXPECT keeps the loop going, so a scene with three empty references names all three in one
    // run.
    for (const Field& f : fields) EXPECT_TRUE(f.filled) << f.name << " is empty";
    // The sounds have their clips from the bank.
    for (const auto* sound : {&r.jumpSound, &r.countingScore, &r.tikSound, &r.clickSound})
        EXPECT_NE((*sound)->clip, nullptr);
}

// The play screen's buttons are big enough for a thumb, inside the screen and
// clear of each other; the counters are inside the screen too.
TEST_P(RunSceneContents, ThePlayScreensControlsAreThumbSizedAndApart) {
    // The rectangles are measured once and serve both checks below: the bounds of each control,
    // then the gaps between pairs.
    std::vector<std::pair<std::string, platform::render::ScreenRect>> controls;
    for (const char* name : {"pauseButton", "musicButton", "rhinoButton", "slowButton", "pointsCounter",
                             "diamondsCounter", "distanceCounter", "bestCounter", "newplayerIcon", "bonusImg"})
        controls.emplace_back(name, platform::ui::screenRectOf(named(name)));
    for (const auto& [name, rect] : controls) {
        // The bounds are inclusive in reference units of 1920 by 1080: a control at x 1820 that is
        // 100 wide ends at exactly 1920 and passes.
        EXPECT_GE(rect.x, 0.0f) << name;
        EXPECT_GE(rect.y, 0.0f) << name;
        EXPECT_LE(rect.right(), 1920.0f) << name;
        EXPECT_LE(rect.bottom(), 1080.0f) << name;
        // The component decides whether the thumb size applies, not the name, so counters without
        // a Button may be smaller than 100 units.
        if (named(name.c_str()).getComponent<platform::ui::Button>() != nullptr) {
            EXPECT_GE(rect.w, 100.0f) << name;
            EXPECT_GE(rect.h, 100.0f) << name;
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a control with itself: ten controls
        // make 45 comparisons.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto& a = controls[i].second;
            const auto& b = controls[j].second;
            // Two rectangles are apart when one ends before the other begins on either axis.
            // Touching edges count as apart: if a spans x 0 to 200 and b starts at x 200, the
            // first term holds whatever their heights.
            const bool apart = a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
            EXPECT_TRUE(apart) << controls[i].first << " overlaps " << controls[j].first;
        }
    }
    // The jump control covers the whole screen, under everything else.
    const auto jump = platform::ui::screenRectOf(named("jumpControl"));
    // Kept out of the list above, because a control of this size would overlap every other one
    // there.
    EXPECT_EQ(jump.w, 1920.0f);
    EXPECT_EQ(jump.h, 1080.0f);
}

// Each parameterised test runs once per scene, so three tests and six scenes give eighteen runs. A
// new run scene is covered by adding its name here.
INSTANTIATE_TEST_SUITE_P(EveryRunScene, RunSceneContents,
                         ::testing::Values("mainJungle", "beach", "cave", "pharaoh", "ice", "runLab"));

// A world with a level folder runs its own tile stream; one without stands on the interim floor.
TEST(RunSceneLevels, AWorldWithALevelFolderRunsItsTileStreamAndTheOthersTheirFloor) {
    InProcessGame game;
    game.command("load main");
    int withLevels = 0;
    for (const progress::WorldEntry& world : progress::worlds) {
        std::error_code ignored;
        // The level file on disk decides which set of expectations applies, so a world switches
        // branches as soon as its folder gains a world.json. The error_code overload returns false
        // on a filesystem error where the other one would throw.
        const bool hasLevels = std::filesystem::exists(
            std::filesystem::path(RUNNER_SOURCE_DIR) / "assets/levels" / world.levelFolder / "world.json", ignored);
        game.command("load " + std::string(world.scene));
        game.command("frames 2");
        // Null is a valid result at this point: it is what a world without levels must give.
        const auto* stream = game.engine.activeScene()->findObjectOfType<game::repeatingBG>();
        if (hasLevels) {
            ++withLevels;
            ASSERT_NE(stream, nullptr) << world.name;
            EXPECT_EQ(stream->TilePatterns.size(), 6u) << world.name;
            // Still 1 after the two frames run above, so the second frame must not place another
            // pattern.
            EXPECT_EQ(stream->tileCounter, 1) << world.name << ": the first pattern is placed in the first frame";
            EXPECT_EQ(game.engine.find("floor"), nullptr) << world.name;
        } else {
            EXPECT_EQ(stream, nullptr) << world.name;
            // ASSERT, because the tag is read through a second lookup on the next line.
            ASSERT_NE(game.engine.find("floor"), nullptr) << world.name;
            EXPECT_EQ(game.engine.find("floor")->tag(), "Ground") << world.name;
            EXPECT_NE(game.engine.find("deathPoint"), nullptr) << world.name;
        }
    }
    // Keeps the test from passing on floors alone: with a wrong source directory no world.json
    // would be found and every world would take the other branch.
    EXPECT_GE(withLevels, 1) << "the forest has its level";
}

TEST(RunSceneRegistry, TheFiveRunsHaveTheirBuildIndices) {
    InProcessGame game;
    // The position in the array is the expected build index: mainJungle at 2, ice at 6. Reordering
    // the names changes what is tested.
    const char* names[] = {"main", "", "mainJungle", "beach", "cave", "pharaoh", "ice"};
    // The bound matches the array's length and has to grow with it.
    for (int index = 0; index < 7; ++index) {
        if (*names[index] != '\0') {
            EXPECT_EQ(game.engine.scenes().nameOf(index), names[index]);
        }
    }
}

}  // namespace
