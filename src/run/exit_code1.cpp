#include "run/exit_code1.h"

#include "platform/core/engine.h"
#include "platform/core/scene_registry.h"
#include "platform/input/keys.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {

void ExitCode1::update() {
    const platform::input::Keys* keys = engine().service<platform::input::Keys>();
    if (keys == nullptr || !keys->keyDown(platform::input::Key::back)) return;
    // The controller is looked up at each press: it is the one of this scene.
    platform::GameObject* player = find("player");
    move_sc* run = player != nullptr ? player->getComponent<move_sc>() : nullptr;
    if (run == nullptr) return;

    if (run->deathBeatOn()) {
        run->endDeathBeat();  // straight to the results, not a pause over a dead runner
    } else if (refs::isShown(run->pausePanel)) {
        run->resumeScene();
    } else if (refs::isShown(run->gameOverPanel) && !refs::isShown(run->continuePanel)) {
        // The best distance was stored, and an account's record sent, when the
        // results appeared.
        scenes().load("start");
    } else if (refs::isShown(run->gameOverPanel) && refs::isShown(run->continuePanel)) {
        run->cancelButton();
    } else {
        run->pasueScene();
    }
}

}  // namespace game
