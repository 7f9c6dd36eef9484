// What the run shows on top of its logic (run/run_feedback.h, run/first_run_hint.h):
// the sparks' pool, the counters, indicators and signs they bounce, the
// scenery the slow-down cools, and the first run's hint on the play screen.
// Made last, when the player, the screens and the world's backgrounds exist.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "run/first_run_hint.h"
#include "run/run_feedback.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_screens.h"
#include "scenes/run_scene_settings.h"

namespace scenes::run_scene {
namespace {

using platform::GameObject;

// Enough for the bursts of a magnet's stream of nuts to overlap.
constexpr int sparkPool = 36;
// The world's two scrolling backgrounds (assets/levels/<world>/world.json).
constexpr const char* sceneryNames[] = {"backgroundFar", "backgroundNear"};

GameObject* hudObject(RunSceneBuild& build, std::string_view path) {
    platform::GameObject* panel = build.run->topPanel.get();
    return panel != nullptr ? objectAt(*panel, path) : nullptr;
}

void buildSparks(RunSceneBuild& build, game::RunFeedback& feedback) {
    const platform::render::SpriteRef picture = build.art.sprite("effects/sparkle.svg");
    for (int i = 0; i < sparkPool; ++i) {
        GameObject& spark = build.scene.createObject("spark " + std::to_string(i));
        spark.addComponent<platform::render::SpriteRenderer>(picture).setSortingOrder(effectFrontOrder);
        spark.setActive(false);
        feedback.sparks.push_back(spark.ref());
    }
}

void buildFirstRunHint(RunSceneBuild& build) {
    if (build.canvas == nullptr) return;
    auto& hint = build.canvas->addComponent<game::FirstRunHint>();
    hint.run = build.runRef();
    if (GameObject* control = hudObject(build, "jumpControl"))
        hint.jumpControl = control->getComponent<platform::ui::Button>();
    if (GameObject* tap = hudObject(build, "jumpHint")) hint.tapHint = tap->ref();
    if (GameObject* air = hudObject(build, "airJumpHint")) hint.airHint = air->ref();
}

}  // namespace

void buildFeedback(RunSceneBuild& build) {
    if (build.player == nullptr) return;
    auto& feedback = build.player->addComponent<game::RunFeedback>();
    feedback.run = build.runRef();
    buildSparks(build, feedback);
    const auto ref = [](GameObject* object) { return object != nullptr ? object->ref() : game::RunFeedback::Object{}; };
    feedback.pointsCounter = ref(hudObject(build, "pointsCounter"));
    feedback.diamondsCounter = ref(hudObject(build, "diamondsCounter"));
    if (GameObject* distance = hudObject(build, "distanceCounter")) {
        feedback.distanceCounter = distance->ref();
        feedback.distanceGlass = distance->getComponent<platform::ui::Image>();
    }
    feedback.magnetIndicator = ref(hudObject(build, "magnetIndicator"));
    feedback.superIndicator = ref(hudObject(build, "superIndicator"));
    feedback.rhinoIndicator = ref(hudObject(build, "rhinoIndicator"));
    feedback.slowIndicator = ref(hudObject(build, "slowIndicator"));
    for (const char* name : sceneryNames) {
        if (GameObject* picture = build.scene.find(name))
            if (auto* look = picture->getComponent<platform::render::SpriteRenderer>())
                feedback.scenery.push_back(*look);
    }
    if (GameObject* results = build.run->gameOverPanel.get())
        feedback.recordBanner = ref(objectAt(*results, "newRecordBanner"));
    buildFirstRunHint(build);
}

}  // namespace scenes::run_scene
