// Jumping: the tap's jump and double jump, the space key, the ground sensor.

#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "run/grounded.h"
#include "run_test_support.h"

namespace run_test {
namespace {

class Jumping : public RunSceneTest {
protected:
    void SetUp() override {
        loadRun();
        frames(40);  // on the floor, the sensor has landed
        ASSERT_TRUE(player().isGrounded);
    }
    platform::physics::Rigidbody2D& body() { return component<platform::physics::Rigidbody2D>("player"); }
    platform::render::Animator& animator() { return component<platform::render::Animator>("player"); }
    game::grounded& sensor() { return component<game::grounded>("groundCheck"); }
};

TEST_F(Jumping, TheSensorLandsOnTheFloor) {
    EXPECT_EQ(player().jumpCount, 0);
    EXPECT_EQ(sensor().grassNo, 2);
}

TEST_F(Jumping, TwoTapsGiveTwoEqualImpulsesAndAThirdDoesNothing) {
    player().Njump();
    EXPECT_NEAR(body().velocity().y, 18.5f, 1e-3f);  // a body of 1 kg
    EXPECT_EQ(player().jumpCount, 1);
    EXPECT_TRUE(player().isGrounded);
    EXPECT_TRUE(animator().getBool("isJump"));
    EXPECT_EQ(sensor().grassNo, 1);
    frames(10);
    const float stillRising = body().velocity().y;
    ASSERT_GT(stillRising, 0.0f);
    ASSERT_LT(stillRising, 18.5f);

    // The double jump starts from zero vertical speed.
    player().Njump();
    EXPECT_NEAR(body().velocity().y, 18.5f, 1e-3f);
    EXPECT_FALSE(player().isGrounded);
    EXPECT_EQ(player().jumpCount, 0);
    EXPECT_FLOAT_EQ(animator().speed(), 0.5f);

    const float afterSecond = body().velocity().y;
    player().Njump();
    EXPECT_EQ(body().velocity().y, afterSecond);
    EXPECT_EQ(plays("jumpSound"), 2);
}

TEST_F(Jumping, TheJumpAnimationEndsAtTheLandingAndTheHalfSpeedAtAGroundTrigger) {
    player().Njump();
    player().Njump();
    frames(5);
    EXPECT_TRUE(animator().getBool("isJump"));
    playFor(8.0);  // down again
    EXPECT_EQ(sensor().grassNo, 2);
    EXPECT_TRUE(player().isGrounded);
    EXPECT_FALSE(animator().getBool("isJump"));
    EXPECT_FLOAT_EQ(animator().speed(), 0.5f);  // until a "Ground" trigger
    touch("Ground");
    frames(2);
    EXPECT_FLOAT_EQ(animator().speed(), 1.0f);
    EXPECT_EQ(player().onBoat, 0);
}

TEST_F(Jumping, TheSpaceKeyAddsItsImpulseToTheSpeedTheBodyHas) {
    pressKey(platform::input::Key::space);
    frames(1);
    // The impulse of 21 on a body of 1 kg, and at most one step of gravity.
    const float first = body().velocity().y;
    EXPECT_GT(first, 19.0f);
    EXPECT_LE(first, 21.0f);
    EXPECT_EQ(player().jumpCount, 1);
    pressKey(platform::input::Key::space);
    frames(1);
    // Still rising: the second jump goes on from there, higher than a tap's.
    EXPECT_GT(body().velocity().y, first + 19.0f);
    EXPECT_FALSE(player().isGrounded);
    EXPECT_FLOAT_EQ(animator().speed(), 1.0f);  // the key leaves the speed alone
    pressKey(platform::input::Key::space);
    const float before = body().velocity().y;
    frames(3);  // at least one physics step
    EXPECT_LT(body().velocity().y, before);  // no third jump: gravity only
    EXPECT_EQ(plays("jumpSound"), 2);
}

TEST_F(Jumping, FromIceNoTapJumpsUntilTheSensorLands) {
    touch("ice");
    frames(2);
    EXPECT_FALSE(player().isGrounded);
    EXPECT_EQ(player().onBoat, 1);
    const float before = body().velocity().y;
    player().Njump();
    EXPECT_EQ(body().velocity().y, before);
    EXPECT_EQ(plays("jumpSound"), 0);
    // A landing tag under the sensor allows jumping again.
    platform::GameObject& boat = object("floor");
    boat.setTag("boat");
    object("player").transform().setPosition({0.0f, 0.5f});
    playFor(1.5);
    EXPECT_TRUE(player().isGrounded);
}

TEST_F(Jumping, WalkingOffAnEdgeKeepsTheLandedPhaseAndTwoJumps) {
    // The sensor's contact ends without a jump.
    object("player").transform().setPosition({0.0f, 3.0f});
    playFor(0.2);
    EXPECT_EQ(sensor().grassNo, 2);
    EXPECT_TRUE(player().isGrounded);
    player().Njump();
    player().Njump();
    EXPECT_EQ(plays("jumpSound"), 2);
}

}  // namespace
}  // namespace run_test
