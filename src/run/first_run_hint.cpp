#include "run/first_run_hint.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/input/keys.h"
#include "platform/store/prefs_store.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {

void FirstRunHint::start() {
    const platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store != nullptr && store->getInt(learntKey) == 1) phase_ = Phase::learnt;
    if (const move_sc* controller = run.get()) {
        seenJumps_ = controller->jumpsTaken;
        seenDoubleJumps_ = controller->doubleJumpsTaken;
    }
    if (const platform::ui::Button* control = jumpControl.get()) seenClicks_ = control->clickCount();
    show(false, false);
}

bool FirstRunHint::personPressedThisFrame() {
    bool pressed = false;
    if (const platform::ui::Button* control = jumpControl.get()) {
        pressed = control->clickCount() != seenClicks_;
        seenClicks_ = control->clickCount();
    }
    const platform::input::Keys* keys = engine().service<platform::input::Keys>();
    return pressed || (keys != nullptr && keys->keyDown(platform::input::Key::space));
}

void FirstRunHint::update() {
    const move_sc* controller = run.get();
    const bool person = personPressedThisFrame();
    if (controller == nullptr || phase_ != Phase::watching) {
        show(false, false);
        return;
    }
    // The controller's update has run this frame: its counts hold this
    // frame's jump, taken by a tap (the jump control's press came before the
    // updates) or by the space key.
    const int newJumps = controller->jumpsTaken - seenJumps_;
    const int newDoubleJumps = controller->doubleJumpsTaken - seenDoubleJumps_;
    seenJumps_ = controller->jumpsTaken;
    seenDoubleJumps_ = controller->doubleJumpsTaken;
    if ((newJumps > 0 || newDoubleJumps > 0) && !person) {
        phase_ = Phase::botPlays;
        show(false, false);
        return;
    }
    jumps_ += newJumps;
    doubleJumps_ += newDoubleJumps;
    if (jumps_ >= jumpsToLearn && doubleJumps_ >= doubleJumpsToLearn) {
        if (platform::PrefsStore* store = engine().service<platform::PrefsStore>()) store->setInt(learntKey, 1);
        phase_ = Phase::learnt;
        show(false, false);
        return;
    }
    // Only while the runner can act on it: not dead, not on an animal, a boat
    // or the rhino, where a tap does something else or nothing.
    const bool canAct =
        !controller->alreadyDead2 && !controller->alreadyDead && controller->onBoat == 0 && !controller->deathBeatOn();
    const bool onTheGround = controller->isGrounded && controller->jumpCount == 0;
    const bool firstJumpInTheAir = controller->isGrounded && controller->jumpCount == 1;
    show(canAct && onTheGround && jumps_ < jumpsToLearn,
         canAct && firstJumpInTheAir && doubleJumps_ < doubleJumpsToLearn);
}

void FirstRunHint::show(bool tap, bool air) {
    if (refs::isShown(tapHint) != tap) refs::show(tapHint, tap);
    if (refs::isShown(airHint) != air) refs::show(airHint, air);
}

void FirstRunHint::describe(nlohmann::json& out) const {
    out["hintPhase"] = phase_ == Phase::watching ? "watching" : phase_ == Phase::learnt ? "learnt" : "botPlays";
    out["hintJumps"] = jumps_;
    out["hintDoubleJumps"] = doubleJumps_;
}

}  // namespace game
