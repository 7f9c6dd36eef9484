/*
 * Runs the game frame by frame and owns the services that scenes and components share. runFrame
 * takes the elapsed time and leads scenes, tasks and modules through a fixed order of phases, with
 * modules joining through hooks called by forEachModule. Destruction and scene changes wait until
 * updates and tasks are over, so objects are not removed in the middle of those loops. shutdown
 * ends it all once, and later frames do nothing.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <exception>
#include <random>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

std::uint64_t seedFromClock() {
    std::random_device device;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The random word fills the upper 32 bits and the clock ticks vary the lower ones, so two
    // starts are unlikely to share a seed.
    return ticks ^ (static_cast<std::uint64_t>(device()) << 32U);
}

}  // namespace

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings)
    : settings_(settings), random_(settings.seed.value_or(0)), tasks_(time_), scenes_(*this) {
    if (!settings_.seed) {
        const std::uint64_t seed = seedFromClock();
        // Replaces the placeholder seed 0 from the initialiser list. The seed is logged so that a
        // run can be repeated by passing it in the settings.
        random_.setSeed(seed);
        log::info("random seed " + std::to_string(seed));
    }
    // Passes the configured value through the setter so that it gets the same range check as later
    // changes.
    setHeadlessFrameSeconds(settings_.headlessFrameSeconds);
}

Engine::~Engine() { shutdown(); }

void Engine::setHeadlessFrameSeconds(double seconds) {
    // Written as a negation so that NaN, for which each comparison is false, is refused too.
    if (!(seconds > 0.0) || seconds > 1.0) {
        log::error("headless frame time " + std::to_string(seconds) + " s refused; using 1/60 s");
        seconds = 1.0 / 60.0;
    }
    settings_.headlessFrameSeconds = seconds;
}

void Engine::addModule(EngineModule& module) {
    // Adding the same module twice has no effect, so its hooks run once per phase.
    if (std::find(modules_.begin(), modules_.end(), &module) == modules_.end()) modules_.push_back(&module);
}

EngineModule& Engine::addModule(std::unique_ptr<EngineModule> module) {
    // The reference is taken before the pointer is moved; the module itself stays at the same
    // address.
    EngineModule& added = *module;
    ownedModules_.push_back(std::move(module));
    addModule(added);
    return added;
}

void Engine::removeModule(EngineModule& module) {
    // The plain pointer leaves the call list before an owned module is destroyed, so the list
    // never holds a dangling entry. If the engine owned the module, the caller's reference is
    // invalid afterwards.
    std::erase(modules_, &module);
    std::erase_if(ownedModules_, [&](const std::unique_ptr<EngineModule>& m) { return m.get() == &module; });
}

// Calls one hook on the modules in the order they were added. A module that throws is logged by
// hook name and the rest still get their call.
void Engine::forEachModule(const char* hook, const std::function<void(EngineModule&)>& call) {
    // By index: a hook may add a module (it joins at once) or remove one.
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        EngineModule* module = modules_[i];
        try {
            call(*module);
        } catch (const std::exception& e) {
            log::error(std::string("engine module hook ") + hook + " failed: " + e.what());
        } catch (...) {
            log::error(std::string("engine module hook ") + hook + " failed");
        }
    }
}

// Returns a copy of the list, so callbacks run from a loop over it do not disturb the iteration if
// the set of loaded scenes changes. The scenes remain owned by scenes_.
std::vector<Scene*> Engine::scenesInOrder() const {
    std::vector<Scene*> all;
    for (const auto& s : scenes_.loaded()) all.push_back(s.get());
    return all;
}

void Engine::runFrame() {
    if (settings_.headless) {
        runFrame(settings_.headlessFrameSeconds);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor to measure from, so it uses the configured headless frame
    // time.
    const double elapsed = lastFrameStart_ ? std::chrono::duration<double>(now - *lastFrameStart_).count()
                                           : settings_.headlessFrameSeconds;
    lastFrameStart_ = now;
    runFrame(elapsed);
}

void Engine::runFrame(double realElapsedSeconds) {
    // A callback that calls runFrame would start a second frame in the middle of the first; the
    // call is logged and dropped.
    if (inFrame_) {
        log::error("runFrame called from inside a frame; ignored");
        return;
    }
    if (shutDown_) return;
    inFrame_ = true;
    time_.beginFrame(realElapsedSeconds);

    // Components created during the last frame are updated from this one.
    for (Scene* scene : scenesInOrder()) scene->joinNewComponents();

    // 1. Input.
    forEachModule("pollInput", [this](EngineModule& m) { m.pollInput(*this); });

    // 2. Fixed steps: callbacks, physics, contacts.
    const int steps = time_.takeFixedSteps();
    // There may be no step or several in one frame. Each step finishes its callbacks, physics and
    // contacts before the next begins, so contact handlers run before the following fixedUpdate.
    for (int step = 0; step < steps; ++step) {
        time_.setInFixedStep(true);
        for (Scene* scene : scenesInOrder()) scene->runFixedUpdate();
        const float fixed = time_.fixedDeltaTime();
        forEachModule("physicsStep", [this, fixed](EngineModule& m) { m.physicsStep(*this, fixed); });
        forEachModule("dispatchContacts", [this](EngineModule& m) { m.dispatchContacts(*this); });
        time_.setInFixedStep(false);
    }

    // 3. Updates.
    for (Scene* scene : scenesInOrder()) scene->runUpdate();

    // 4. Tasks, after the HTTP client delivered what finished.
    forEachModule("beforeTasks", [this](EngineModule& m) { m.beforeTasks(*this); });
    // Tasks resume after update, so they see what this frame's updates changed.
    tasks_.resumeReady();

    // 5. Deferred destruction, then a requested scene change, then the store flush.
    for (Scene* scene : scenesInOrder()) {
        // Delayed destroys whose game time has come are gathered first, so they are carried out in
        // this same frame.
        scene->collectDueDestroys(time_.timeAsDouble());
        scene->processDestroys();
    }
    // Comes after the destroys and before the last two hooks, so endOfFrame and render already
    // work with the new scene.
    scenes_.applyPending();
    forEachModule("endOfFrame", [this](EngineModule& m) { m.endOfFrame(*this); });

    // 6. Render.
    forEachModule("render", [this](EngineModule& m) { m.render(*this); });
    inFrame_ = false;
}

void Engine::shutdown() {
    if (shutDown_) return;
    // Set before anything is torn down, so a shutdown called from an onDestroy returns at once.
    // The destructor may likewise follow an explicit shutdown.
    shutDown_ = true;
    // Scenes go first, while tasks and modules still exist for their onDestroy callbacks.
    // Remaining tasks stop next, and modules hear of the end last.
    scenes_.unloadAll();
    tasks_.stopEverything();
    forEachModule("quitting", [this](EngineModule& m) { m.quitting(*this); });
}

void Engine::notifyFocus(bool hasFocus) {
    forEachModule("focusChanged", [this, hasFocus](EngineModule& m) { m.focusChanged(*this, hasFocus); });
}

void Engine::notifyPause(bool paused) {
    forEachModule("pauseChanged", [this, paused](EngineModule& m) { m.pauseChanged(*this, paused); });
}

// Scenes are searched in the order of the loaded list and the first match wins, so a name used in
// two scenes yields the object from the earlier one.
GameObject* Engine::find(std::string_view nameOrPath) const {
    for (Scene* scene : scenesInOrder())
        if (GameObject* found = scene->find(nameOrPath)) return found;
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (Scene* scene : scenesInOrder())
        if (GameObject* found = scene->findWithTag(tag)) return found;
    return nullptr;
}

// Unlike the single lookups, this gathers matches from all loaded scenes, grouped by scene. With
// no match the result is empty.
std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> all;
    for (Scene* scene : scenesInOrder()) {
        std::vector<GameObject*> found = scene->findGameObjectsWithTag(tag);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

}  // namespace platform
