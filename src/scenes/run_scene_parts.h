#pragma once
// The builder of a run scene in parts, one file each: the world (camera, sky,
// floor, death zone), the player, the sounds, the play screen (counters,
// challenge panel, power-ups, jump control) and the panels (results, continue
// offer, pause). Each part makes its objects and fills the fields of the
// player controller that point at them.

#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "run/move_sc.h"
#include "scenes/run_scene_art.h"

namespace platform {
class Scene;
}

namespace scenes::run_scene {

// How a world looks where no tile stream draws it: the sky behind everything
// and the floor's colours, and which colour reads well over that sky.
struct WorldLook {
    platform::Color sky;
    const char* surface;   // the floor's top band
    const char* edge;      // the band's darker rim
    const char* body;      // the floor below the band
    const char* speckle;   // stones, shells or blocks in it
    platform::Color wordsOverSky;
};
const WorldLook& lookOf(int world);

struct RunSceneBuild {
    platform::Scene& scene;
    RunArt art;
    int world = 0;  // 0 forest to 4 ice; the lab uses the stored "selectedworld"
    WorldLook look;
    platform::GameObject* player = nullptr;
    game::move_sc* run = nullptr;
    platform::GameObject* camera = nullptr;
    platform::GameObject* canvas = nullptr;
    platform::GameObject* musicButton = nullptr;

    // The controller as a handle, for the operations bound to controls.
    platform::Ref<game::move_sc> runRef() const { return platform::Ref<game::move_sc>(*run); }
};

// The camera with the ad components, the camera shake and the back key.
void buildCamera(RunSceneBuild& build);
// The world's own level where it has one (assets/levels/<world>/world.json):
// its fixed objects and the tile stream with the world's music on it. Null
// when the world has none yet, or its files are faulty (logged).
platform::GameObject* buildWorldLevel(RunSceneBuild& build);
// The static floor with its death zone below, for a world without a level.
void buildInterimGround(RunSceneBuild& build);
// The music button's two pictures and what it does: the tile stream's music
// toggle, or (`stream` null) a music object of this scene's own.
void bindMusic(RunSceneBuild& build, platform::GameObject* stream);
// The player with its body, sensor, look, effects and the magnet area.
void buildPlayer(RunSceneBuild& build);
// Every sound of the run, on objects named after their fields.
void buildSounds(RunSceneBuild& build);
// The canvas and the play screen on it (the "topPanel"), with the music
// button not yet bound.
void buildPlayScreen(RunSceneBuild& build);
// The results, the continue offer and the pause panel, over the play screen.
void buildPanels(RunSceneBuild& build);
// What the run shows over its logic: the pick-ups' sparks, the bounces, the
// slow-down's tint, the record's greeting and the first run's hint. Last, once
// the player, the screens and the world exist.
void buildFeedback(RunSceneBuild& build);
// The restart operation of the world on `run`.
void restartWorld(game::move_sc& run, int world);

}  // namespace scenes::run_scene
