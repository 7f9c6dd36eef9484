// The four power-ups: their countdowns on the run clock, what they change and
// how they end.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "run/camera_shake.h"
#include "run_test_support.h"

namespace run_test {
namespace {

// Fixture for the power-up tests. The scene is loaded by start() and not by SetUp(), so a test can
// first put counts and upgrades in the store and have the scene start with them.
class PowerUps : public RunSceneTest {
protected:
    void start() {
        loadRun();
        frames(40);
    }
    std::string spriteOf(std::string_view name) {
        const auto& sprite = component<platform::render::SpriteRenderer>(name).sprite();
        return sprite ? sprite->name() : "";
    }
};

// Whole seconds are cut from both the clock and the stamp before they are subtracted. Picked up at
// 12.7, the magnet shows 15 - (12 - 12) = 15 until the clock reaches 13, then 14, and 15 - (27 -
// 12) = 0 at 27, so it lasts 14.3 seconds and not 15.
TEST_F(PowerUps, AMagnetPickedUpAtTwelvePointSevenEndsWhenTheClockReachesTwentySeven) {
    start();
    playUntilClock(12.7f);
    touch("magnet");
    frames(2);
    ASSERT_TRUE(player().startMagnetTimer);
    EXPECT_GE(game::move_sc::timerMagnetStart, 12.7f);
    EXPECT_LT(game::move_sc::timerMagnetStart, 12.8f);
    EXPECT_TRUE(shown("playerMagnet"));
    EXPECT_TRUE(shown("magnetImage"));
    EXPECT_EQ(plays("magnetSound"), 1);

    playUntilClock(12.95f);
    EXPECT_EQ(shownText("magnetText"), "15");
    // The countdown reads the clock before this frame's step adds to it.
    playUntilClock(13.0f);
    frames(1);
    EXPECT_EQ(shownText("magnetText"), "14");
    // The clock stops below 27 here, as a step adds only a sixtieth: at most about 26.997. The
    // next frame still reads 26 and shows 15 - (26 - 12) = 1, even if its own step then carries
    // the clock past 27.
    playUntilClock(26.98f);
    frames(1);
    EXPECT_EQ(shownText("magnetText"), "01");
    EXPECT_TRUE(player().startMagnetTimer);
    playUntilClock(27.0f);
    frames(1);
    EXPECT_FALSE(player().startMagnetTimer);
    EXPECT_EQ(player().magnetseconds, "00");
    for (const char* gone : {"playerMagnet", "magnetImage", "magnetText", "magnetBack"}) EXPECT_FALSE(shown(gone)) << gone;
}

TEST_F(PowerUps, TheMagnetAreaFollowsThePlayerAndGrowsWithTheExtraMagnet) {
    store.setInt("extraMagnet", 1);
    start();
    touch("magnet");
    frames(2);
    // The rig builds the area with a radius of 1, so 6 shows that the stored upgrade was read.
    EXPECT_FLOAT_EQ(component<platform::physics::CircleCollider2D>("playerMagnet").radius(), 6.0f);
    const platform::Vec3 at = object("player").transform().position();
    const platform::Vec3 area = object("playerMagnet").transform().position();
    EXPECT_NEAR(area.x, at.x + 2.5f, 1e-3f);
    EXPECT_NEAR(area.y, at.y, 0.05f);
}

TEST_F(PowerUps, WithoutTheExtraMagnetTheAreaKeepsTheScenesRadius) {
    start();
    touch("magnet");
    frames(2);
    EXPECT_FLOAT_EQ(component<platform::physics::CircleCollider2D>("playerMagnet").radius(), 1.0f);
}

TEST_F(PowerUps, TheSuperPowerLastsTenSecondsOrTwentyWithTheExtraSuperPower) {
    struct Case {
        int extraSuper;
        const char* first;
        float lasts;
    };
    const Case cases[] = {{0, "10", 10.0f}, {1, "20", 20.0f}};
    for (const Case& c : cases) {
        store.setInt("extraSuper", c.extraSuper);
        // The clock belongs to the class and outlives a scene. The rig zeroes it once per test, so
        // the second case needs it done here, or it would begin beyond 11 and playUntilClock(1.0f)
        // would return at once.
        game::move_sc::timer = 0.0f;
        start();
        playUntilClock(1.0f);
        touch("superPower");
        frames(2);
        ASSERT_TRUE(player().superPowerOn);
        EXPECT_EQ(shownText("superText"), c.first);
        EXPECT_TRUE(shown("superEffect"));
        // Stamped just after 1, the shorter power has 10 - (10 - 1) = 1 second left at 10.5 and 10
        // - (11 - 1) = 0 at 11. With the upgrade the same sums give 1 at 20.5 and 0 at 21.
        playUntilClock(c.lasts + 0.5f);
        EXPECT_TRUE(player().superPowerOn);
        playUntilClock(c.lasts + 1.0f);
        frames(1);
        EXPECT_FALSE(player().superPowerOn);
        EXPECT_FALSE(shown("superEffect"));
        EXPECT_FALSE(shown("superImage"));
    }
}

TEST_F(PowerUps, TheSuperPowerShakesTheCameraAndPutsItBack) {
    start();
    platform::Transform& camera = object("Main Camera").transform();
    // A place away from the origin tells two rules apart: while shaking, x and y stay within 0.05
    // of zero, not of 0.3 and 0.1, and afterwards the camera must be back at exactly this place.
    camera.setPosition({0.3f, 0.1f, -10.0f});
    touch("superPower");
    frames(3);
    const platform::Vec3 shaken = camera.position();
    EXPECT_LE(std::abs(shaken.x), 0.05f);
    EXPECT_LE(std::abs(shaken.y), 0.05f);
    EXPECT_EQ(shaken.z, -10.0f);
    // Paused: still shaking, but the shake's time stands still.
    player().pasueScene();
    frames(3);
    EXPECT_NE(camera.position(), shaken);
    // Twelve seconds would outlast the shake, which ends within 10.5 seconds of play below, so one
    // still running proves that paused time is not counted.
    playFor(12.0);
    EXPECT_EQ(component<game::CameraShake>("Main Camera").shakesRunning(), 1);
    player().resumeScene();
    playFor(10.5);
    EXPECT_EQ(component<game::CameraShake>("Main Camera").shakesRunning(), 0);
    EXPECT_EQ(camera.position(), (platform::Vec3{0.3f, 0.1f, -10.0f}));
}

// The second shake begins while the first has the camera off its place. Taking that shaken
// position as the one to return to would leave the camera a little off, hence the exact comparison
// with the rig's starting position.
TEST_F(PowerUps, TwoShakesSideBySideLeaveTheCameraWhereItStood) {
    start();
    platform::Transform& camera = object("Main Camera").transform();
    touch("superPower");
    frames(2);
    playFor(3.0);
    touch("superPower");
    frames(2);
    EXPECT_EQ(component<game::CameraShake>("Main Camera").shakesRunning(), 2);
    playFor(15.0);
    EXPECT_EQ(camera.position(), (platform::Vec3{0.0f, 0.0f, -10.0f}));
}

// The comfort setting shrinks the shake or stills it; the shake's time runs the
// same and the camera goes back to where it stood.
struct ShakeComfort {
    // Stored as a plain number, so the cases include values outside 0 to 2: -1 acts like 0 and 7
    // like 2.
    int reducedShake;
    float reach;  // the farthest the camera may stray on either axis
    bool moves;
};

class ShakeComforts : public PowerUps, public ::testing::WithParamInterface<ShakeComfort> {};

TEST_P(ShakeComforts, TheStoredSettingScalesTheShake) {
    const ShakeComfort& c = GetParam();
    store.setInt(std::string(game::reducedShakeKey), c.reducedShake);
    start();
    platform::Transform& camera = object("Main Camera").transform();
    camera.setPosition({0.3f, 0.1f, -10.0f});
    touch("superPower");
    // The first sample in the loop must already be a shaken one: an x still at 0.3 would count as
    // strayed far beyond the reach.
    frames(1);
    float farthest = 0.0f;
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const platform::Vec3 at = camera.position();
        moved = moved || at != platform::Vec3{0.3f, 0.1f, -10.0f};
        // A stilled camera rests at 0.3 and 0.1, which would exceed its reach of 0, so the
        // distance is taken only when movement is expected.
        if (c.moves) farthest = std::max({farthest, std::abs(at.x), std::abs(at.y)});
        EXPECT_EQ(at.z, -10.0f);
    }
    EXPECT_EQ(moved, c.moves);
    EXPECT_LE(farthest, c.reach);
    // Thirty random draws go well past a quarter of the reach.
    if (c.moves) {
        // For the full shake this bound is 0.05 / 4 = 0.0125, the whole reach of the reduced one,
        // so a full setting treated as reduced fails here.
        EXPECT_GT(farthest, c.reach / 4.0f);
    }
    EXPECT_FLOAT_EQ(component<game::CameraShake>("Main Camera").lastMagnitude(), c.reach);
    EXPECT_EQ(component<game::CameraShake>("Main Camera").shakesRunning(), 1);
    playFor(23.0);
    EXPECT_EQ(component<game::CameraShake>("Main Camera").shakesRunning(), 0);
    EXPECT_EQ(camera.position(), (platform::Vec3{0.3f, 0.1f, -10.0f}));
}

INSTANTIATE_TEST_SUITE_P(Settings, ShakeComforts,
                         ::testing::Values(ShakeComfort{0, 0.05f, true}, ShakeComfort{1, 0.0125f, true},
                                           ShakeComfort{2, 0.0f, false}, ShakeComfort{7, 0.0f, false},
                                           ShakeComfort{-1, 0.05f, true}));

TEST_F(PowerUps, TheRhinoRideLastsFifteenSecondsAndMakesThePlayerInvulnerable) {
    store.setInt("rhinoCounter", 2);
    start();
    EXPECT_EQ(shownText("rhinoCounterText"), "2");  // the forest shows the stored rides at once
    player().moveRhino();
    EXPECT_EQ(store.getInt("rhinoCounter"), 1);
    EXPECT_EQ(store.getInt("rhino"), 1);
    EXPECT_FALSE(shown("rhinoButton"));
    EXPECT_NEAR(object("player").transform().position().y, 0.5f, 1e-4f);
    EXPECT_EQ(plays("rhinoSound"), 1);
    EXPECT_EQ(plays("rhinoRun"), 1);
    frames(2);
    // alreadyDead serves as the shield: it is set during the ride without the player having died,
    // while alreadyDead2 marks a real death, as the bear checks below show.
    EXPECT_TRUE(player().alreadyDead);
    EXPECT_TRUE(shown("driverImg"));
    EXPECT_EQ(shownText("rhinoText"), "15");
    EXPECT_EQ(component<platform::render::Animator>("player").controllerPath(), "Animation/rhino");
    EXPECT_EQ(spriteOf("driver"), "newSpriteplane1");
    EXPECT_EQ(component<platform::physics::CapsuleCollider2D>("player").size(), (platform::Vec2{4.0f, 3.0f}));
    // The ride's capsule reaches 1.5 below its centre, so the ground sensor drops to 1.66; at the
    // character's 0.74 it would sit inside the body.
    EXPECT_EQ(component<platform::physics::BoxCollider2D>("groundCheck").offset(),
              (platform::Vec2{-0.4336464f, -1.66f}));
    EXPECT_EQ(shownText("rhinoCounterText"), "2");  // refreshed when the ride ends

    // A lethal hazard goes; the player lives.
    platform::Ref<platform::GameObject> bear = touch("bear", 3).ref();
    frames(2);
    // The Ref turns false once the bear is destroyed; a plain reference would dangle.
    EXPECT_FALSE(bear);
    EXPECT_FALSE(player().alreadyDead2);

    // A jump dresses the player as the character; the next frame puts the rhino back.
    player().Njump();
    frames(1);
    EXPECT_EQ(component<platform::render::Animator>("player").controllerPath(), "Animation/rhino");

    // The ride began after start()'s 40 frames, at about 0.67 on the clock, so 15 - (15 - 0) = 0
    // falls at clock 15, some 14.3 seconds after the button.
    playUntilClock(15.0f);
    frames(1);
    EXPECT_EQ(store.getInt("rhino"), 0);
    EXPECT_FALSE(player().alreadyDead);
    EXPECT_TRUE(shown("rhinoButton"));
    EXPECT_FALSE(shown("rhinoImage"));
    EXPECT_FALSE(shown("driverImg"));
    EXPECT_EQ(shownText("rhinoCounterText"), "1");
    EXPECT_EQ(component<platform::physics::CapsuleCollider2D>("player").size(),
              (platform::Vec2{1.241028f, 1.034666f}));
    EXPECT_EQ(component<platform::physics::BoxCollider2D>("groundCheck").offset(),
              (platform::Vec2{-0.4336464f, -0.7438498f}));
    EXPECT_EQ(component<platform::render::Animator>("player").controllerPath(), "Animation/0");
    EXPECT_GE(stops("rhinoRun"), 1);
    dieByBear();
    EXPECT_TRUE(player().alreadyDead2);
}

TEST_F(PowerUps, TheRhinoButtonDoesNothingOnABoatOrWithoutRides) {
    store.setInt("rhinoCounter", 0);
    start();
    player().moveRhino();
    EXPECT_EQ(store.getInt("rhino"), 0);
    EXPECT_TRUE(shown("rhinoButton"));

    // Rides are now in stock, so the refusal that follows can come only from the boat.
    store.setInt("rhinoCounter", 3);
    touch("boat");
    frames(2);
    player().moveRhino();
    EXPECT_EQ(store.getInt("rhino"), 0);
    EXPECT_EQ(store.getInt("rhinoCounter"), 3);
    EXPECT_EQ(plays("rhinoSound"), 0);
}

TEST_F(PowerUps, OutsideTheForestTheRhinoCounterKeepsTheScenesText) {
    store.setInt("selectedworld", 2);
    store.setInt("rhinoCounter", 4);
    loadRun("cave");
    EXPECT_EQ(shownText("rhinoCounterText"), "");
}

TEST_F(PowerUps, TheSlowDownTicksForFifteenSecondsThenGivesItsButtonBack) {
    store.setInt("slowDownCounter", 3);
    start();
    EXPECT_EQ(shownText("slowDownText"), "3");
    player().slowDownTimer();
    EXPECT_EQ(store.getInt("slowDown"), 1);
    EXPECT_EQ(store.getInt("slowDownCounter"), 2);
    EXPECT_TRUE(player().slowPowerOn);
    EXPECT_FALSE(shown("slowButton"));
    EXPECT_EQ(plays("tikSound"), 1);
    frames(1);
    EXPECT_EQ(shownText("slowText"), "15");
    EXPECT_EQ(shownText("slowDownText"), "3");
    // Adding 15 to the stamp raises its whole seconds by 15 whatever its fraction, so the
    // countdown has reached 0 by then.
    playUntilClock(game::move_sc::timerSLowStart + 15.0f);
    frames(1);
    EXPECT_FALSE(player().slowPowerOn);
    EXPECT_EQ(store.getInt("slowDown"), 0);
    EXPECT_TRUE(shown("slowButton"));
    EXPECT_EQ(shownText("slowDownText"), "2");
    EXPECT_GE(stops("tikSound"), 1);
}

TEST_F(PowerUps, TheSlowDownButtonDoesNothingWithNoneLeft) {
    start();
    player().slowDownTimer();
    EXPECT_EQ(store.getInt("slowDown"), 0);
    EXPECT_FALSE(player().slowPowerOn);
    EXPECT_TRUE(shown("slowButton"));
}

}  // namespace
}  // namespace run_test
