#include "scenes/run_scene.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_registry.h"
#include "platform/store/prefs_store.h"
#include "progress/first_start_up.h"
#include "progress/keys.h"
#include "progress/world_table.h"
#include "scenes/run_scene_course.h"
#include "scenes/run_scene_parts.h"

namespace scenes {
namespace {

// The lab is no part of the game's build order.
constexpr int runLabBuildIndex = 90;

void prepareStore(platform::Scene& scene) {
    // A run opened straight away (a developer's --scene, a test) finds the
    // store as the main page leaves it at the first start of an installation:
    // a guest with rhino rides and slow-downs. Once the main page has run this
    // does nothing.
    if (platform::PrefsStore* store = scene.engine().service<platform::PrefsStore>()) progress::runFirstStartUp(*store);
}

enum class Course { worldLevel, lab };

void buildRun(platform::Scene& scene, int world, Course course) {
    prepareStore(scene);
    run_scene::RunSceneBuild build{scene, run_scene::RunArt(scene.engine()), world, run_scene::lookOf(world)};
    // The player first: the other parts point the controller at what they make.
    run_scene::buildPlayer(build);
    run_scene::buildCamera(build);
    run_scene::buildSounds(build);
    run_scene::buildPlayScreen(build);
    run_scene::buildPanels(build);
    platform::GameObject* stream = course == Course::worldLevel ? run_scene::buildWorldLevel(build) : nullptr;
    if (stream == nullptr) run_scene::buildInterimGround(build);
    run_scene::bindMusic(build, stream);
    run_scene::buildFeedback(build);
    if (course == Course::lab) {
        scene.createObject("labCourse").addComponent<run_scene::LabCourse>();
    } else if (stream == nullptr) {
        scene.createObject("course").addComponent<run_scene::DemoCourse>();
    }
}

}  // namespace

void buildRunScene(platform::Scene& scene, int world) { buildRun(scene, world, Course::worldLevel); }

void buildRunLab(platform::Scene& scene) {
    const platform::PrefsStore* store = scene.engine().service<platform::PrefsStore>();
    int world = store != nullptr ? store->getInt(progress::key::selectedworld) : 0;
    if (progress::worldAt(world) == nullptr) {
        platform::log::warning("run lab: no world " + std::to_string(world) + "; the forest's look and restart");
        world = 0;
    }
    buildRun(scene, world, Course::lab);
}

void registerRunScenes(platform::SceneRegistry& registry) {
    for (const progress::WorldEntry& entry : progress::worlds)
        registry.add(std::string(entry.scene), entry.buildIndex,
                     [world = entry.index](platform::Scene& scene) { buildRunScene(scene, world); });
    registry.add(std::string(runLabScene), runLabBuildIndex, buildRunLab);
}

}  // namespace scenes
