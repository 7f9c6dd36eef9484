// Jumping: the jump control (a tap anywhere), the keyboard's space key and the
// end of the jump animation. The first tap jumps, a second tap in the air
// jumps again; then no jump until the ground sensor reports a landing.

#include "platform/core/engine.h"
#include "platform/input/keys.h"
#include "run/grounded.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {
namespace {

constexpr float tapJumpImpulse = 18.5f;
constexpr float keyJumpImpulse = 21.0f;
constexpr float doubleJumpAnimationSpeed = 0.5f;

}  // namespace

void move_sc::Njump() {
    // The results panel used to take the taps after a death; during the death
    // beat before it the jump control would still get them.
    if (!isGrounded || deathBeatOn_) return;
    refs::play(jumpSound);
    if (++jumpCount == 2) {
        if (platform::render::Animator* animator = anim.get()) animator->setSpeed(doubleJumpAnimationSpeed);
        isGrounded = false;
        jumpCount = 0;
        ++doubleJumpsTaken;
    } else {
        ++jumpsTaken;
    }
    // From zero vertical speed, so the double jump always rises the same.
    if (platform::physics::Rigidbody2D* rigidbody = body().get()) {
        rigidbody->setVelocity({rigidbody->velocity().x, 0.0f});
        rigidbody->addForce({0.0f, tapJumpImpulse}, platform::physics::ForceMode2D::Impulse);
    }
    dressPlayer();
    if (platform::render::Animator* animator = anim.get()) animator->setBool("isJump", true);
    if (grounded* sensor = groundSensor()) sensor->grassNo = jumpedPhase;
}

void move_sc::keyboardJump() {
    const platform::input::Keys* keys = engine().service<platform::input::Keys>();
    if (keys == nullptr || !keys->keyDown(platform::input::Key::space) || !isGrounded) return;
    if (++jumpCount == 2) {
        isGrounded = false;
        jumpCount = 0;
        ++doubleJumpsTaken;
    } else {
        ++jumpsTaken;
    }
    refs::play(jumpSound);
    // The key keeps the current vertical speed: started while still rising,
    // a keyboard double jump goes higher.
    if (platform::physics::Rigidbody2D* rigidbody = body().get())
        rigidbody->addForce({0.0f, keyJumpImpulse}, platform::physics::ForceMode2D::Impulse);
    if (platform::render::Animator* animator = anim.get()) animator->setBool("isJump", true);
    if (grounded* sensor = groundSensor()) sensor->grassNo = jumpedPhase;
}

void move_sc::endOfJumpAnimation() {
    const grounded* sensor = groundSensor();
    if (sensor == nullptr || sensor->grassNo != landedPhase) return;
    if (platform::render::Animator* animator = anim.get()) animator->setBool("isJump", false);
}

}  // namespace game
