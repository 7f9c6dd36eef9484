// Every sound of the run, each on its own object under "runSounds", named
// after the field of the player controller that plays it.

#include "platform/core/scene.h"
#include "scenes/run_scene_parts.h"

namespace scenes::run_scene {

void buildSounds(RunSceneBuild& build) {
    platform::GameObject& sounds = build.scene.createObject("runSounds");
    game::move_sc& run = *build.run;
    RunArt& art = build.art;
    const bool loops = true;

    run.jumpSound = art.source(sounds, "jumpSound", "jump");
    run.playSound = art.source(sounds, "playSound", "nut");
    run.jewelSound = art.source(sounds, "jewelSound", "jewel");
    run.victorySound = art.source(sounds, "victorySound", "victory");
    run.magnetSound = art.source(sounds, "magnetSound", "magnet");
    run.superSound = art.source(sounds, "superSound", "super");
    // The slow-down ticks, and the rhino gallops, until they are stopped.
    run.tikSound = art.source(sounds, "tikSound", "tick", loops);
    run.rhinoSound = art.source(sounds, "rhinoSound", "rhino");
    run.rhinoRun = art.source(sounds, "rhinoRun", "rhinoRun", loops);
    run.loseSound = art.source(sounds, "loseSound", "lose");
    run.dizzySound = art.source(sounds, "dizzySound", "dizzy");
    // The count-ups tick until they reach their number.
    run.countingScore = art.source(sounds, "countingScore", "counting", loops);
    run.highscoreImgObjstamp = art.source(sounds, "highscoreImgObjstamp", "stamp");
    run.buttonAppearSound = art.source(sounds, "buttonAppearSound", "buttonAppear");
    run.clickSound = art.source(sounds, "clickSound", "click");
}

}  // namespace scenes::run_scene
