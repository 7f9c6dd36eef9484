// Pause and resume. The time scale 0 holds everything that runs on game time:
// the run clock and distance, the power-up countdowns, the moving world,
// physics, and every task waiting for seconds.

#include "platform/core/time.h"
#include "run/move_sc.h"
#include "run/scene_refs.h"

namespace game {

void move_sc::pasueScene() {
    refs::play(clickSound);
    time().setTimeScale(0.0);
    refs::show(pausePanel, true);
    refs::show(pauseButton, false);
}

void move_sc::resumeScene() {
    refs::play(clickSound);
    time().setTimeScale(1.0);
    refs::show(pausePanel, false);
    refs::show(pauseButton, true);
}

}  // namespace game
