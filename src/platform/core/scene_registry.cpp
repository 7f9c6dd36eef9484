/*
 * Keeps the scene builders sorted by build index and applies requests to load or unload scenes.
 * The public calls check the name and hand a Change to request, which applies it at once between
 * frames or leaves it in pending_ for the end-of-frame step. apply works through destroyScene and
 * buildScene, which also notify the engine modules. loaded_ is in load order and its front is the
 * active scene.
 */
#include "platform/core/scene_registry.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// A scene whose creation asks for another scene, again and again, is a fault of
// the game; stop after this many changes in one go rather than loop forever.
constexpr int maxChangesAtOnce = 8;

}  // namespace

SceneRegistry::SceneRegistry(Engine& engine) : engine_(engine) {}

// Unloading notifies the engine's modules, so the engine must still be usable when the registry is
// destroyed.
SceneRegistry::~SceneRegistry() { unloadAll(); }

bool SceneRegistry::add(std::string name, SceneBuilder builder) {
    int next = 0;
    // Takes one more than the highest index and leaves gaps alone: after 0, 1 and 7 comes 8, and
    // an empty catalogue gives 0.
    for (const Entry& e : entries_) next = std::max(next, e.buildIndex + 1);
    return add(std::move(name), next, std::move(builder));
}

bool SceneRegistry::add(std::string name, int buildIndex, SceneBuilder builder) {
    // An empty name must be refused because nameOf returns one for an unknown index, and load by
    // index relies on that.
    if (name.empty() || buildIndex < 0 || !builder) {
        log::error("scene registry: a scene needs a name, a build index of 0 or more and a builder");
        return false;
    }
    for (const Entry& e : entries_) {
        if (e.name == name || e.buildIndex == buildIndex) {
            log::error("scene registry: \"" + name + "\" (index " + std::to_string(buildIndex) +
                       ") clashes with \"" + e.name + "\" (index " + std::to_string(e.buildIndex) + ")");
            return false;
        }
    }
    entries_.push_back({std::move(name), buildIndex, std::move(builder)});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.buildIndex < b.buildIndex; });
    return true;
}

// The pointer is good until the next add, which may reallocate and reorder entries_.
const SceneRegistry::Entry* SceneRegistry::entry(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneRegistry::contains(std::string_view name) const { return entry(name) != nullptr; }

int SceneRegistry::indexOf(std::string_view name) const {
    const Entry* e = entry(name);
    return e != nullptr ? e->buildIndex : -1;
}

std::string SceneRegistry::nameOf(int buildIndex) const {
    for (const Entry& e : entries_)
        if (e.buildIndex == buildIndex) return e.name;
    return {};
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> all;
    for (const Entry& e : entries_) all.push_back(e.name);
    return all;
}

// True means the request was accepted; the scene itself may not be built until the end of a frame.
bool SceneRegistry::load(std::string_view name) {
    if (entry(name) == nullptr) {
        log::error("load scene: no scene is named \"" + std::string(name) + "\"");
        return false;
    }
    return request({Change::Kind::load, std::string(name)});
}

bool SceneRegistry::load(int buildIndex) {
    const std::string name = nameOf(buildIndex);
    if (name.empty()) {
        log::error("load scene: no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return load(name);
}

bool SceneRegistry::loadAdditive(std::string_view name) {
    if (entry(name) == nullptr) {
        log::error("load scene: no scene is named \"" + std::string(name) + "\"");
        return false;
    }
    return request({Change::Kind::loadAdditive, std::string(name)});
}

bool SceneRegistry::unload(std::string_view name) {
    if (loadedScene(name) == nullptr) {
        log::warning("unload scene: \"" + std::string(name) + "\" is not loaded");
        return false;
    }
    if (loaded_.size() == 1) {
        log::warning("unload scene: \"" + std::string(name) + "\" is the only scene loaded; it stays");
        return false;
    }
    return request({Change::Kind::unload, std::string(name)});
}

bool SceneRegistry::request(Change change) {
    // A load replaces everything asked before it in the same frame.
    if (change.kind == Change::Kind::load) pending_.clear();
    pending_.push_back(std::move(change));
    // Between frames a change asked by the program (start-up, the console) happens
    // at once; one asked from inside a component waits for the end of the next
    // frame, as it would during a frame.
    if (!engine_.inFrame() && !applying_ && detail::callbackDepth == 0) applyPending();
    return true;
}

void SceneRegistry::applyPending() {
    if (applying_) return;
    // While this is set, a request made by a callback is queued and taken up by the loop below,
    // not applied in a nested call.
    applying_ = true;
    int changes = 0;
    while (!pending_.empty()) {
        // Eight changes are applied; if a ninth is waiting, it and the rest are dropped.
        if (++changes > maxChangesAtOnce) {
            log::error("scene changes keep asking for more scene changes; dropped " +
                       std::to_string(pending_.size()) + " of them");
            pending_.clear();
            break;
        }
        // Copied and removed before it is applied, because callbacks may add to pending_, and a
        // load request clears it.
        const Change change = pending_.front();
        pending_.erase(pending_.begin());
        apply(change);
    }
    applying_ = false;
}

void SceneRegistry::apply(const Change& change) {
    const Entry* e = entry(change.name);
    switch (change.kind) {
        case Change::Kind::load: {
            // The newest scene goes first. Each is taken out of loaded_ before its callbacks run,
            // so lookups no longer return it, and the new scene is built after the last has gone.
            while (!loaded_.empty()) {
                std::unique_ptr<Scene> last = std::move(loaded_.back());
                loaded_.pop_back();
                destroyScene(std::move(last));
            }
            if (e != nullptr) buildScene(*e);
            break;
        }
        case Change::Kind::loadAdditive:
            if (e != nullptr) buildScene(*e);
            break;
        case Change::Kind::unload: {
            auto it = std::find_if(loaded_.begin(), loaded_.end(),
                                   [&](const std::unique_ptr<Scene>& s) { return s->name() == change.name; });
            // Checked again because earlier changes in the queue may have altered loaded_. With A
            // and B loaded, requests to unload each are both accepted while two are present; the
            // first leaves one scene, so the second does nothing.
            if (it == loaded_.end() || loaded_.size() == 1) break;
            std::unique_ptr<Scene> scene = std::move(*it);
            loaded_.erase(it);
            destroyScene(std::move(scene));
            break;
        }
    }
}

void SceneRegistry::destroyScene(std::unique_ptr<Scene> scene) {
    // Modules hear of the unloading while the objects are still there, and again when the scene is
    // empty but its name and index can still be read.
    engine_.forEachModule("sceneUnloading", [&](EngineModule& m) { m.sceneUnloading(engine_, *scene); });
    scene->unloadEverything();
    engine_.forEachModule("sceneUnloaded", [&](EngineModule& m) { m.sceneUnloaded(engine_, *scene); });
    scene.reset();
}

void SceneRegistry::buildScene(const Entry& e) {
    // The scene is listed before its builder runs, so created callbacks can find
    // its objects.
    loaded_.push_back(std::make_unique<Scene>(Scene::Key{}, engine_, e.name, e.buildIndex));
    // Stays valid if loaded_ grows, since the vector holds owning pointers.
    Scene& scene = *loaded_.back();
    {
        // The block ends before sceneLoaded is sent, so the created callbacks have run by the time
        // modules hear of the scene. A builder that throws leaves the scene loaded with what it
        // had made.
        Scene::BuildScope scope(scene);
        try {
            e.builder(scene);
        } catch (const std::exception& ex) {
            log::error("scene \"" + e.name + "\": its builder failed: " + ex.what());
        }
    }
    log::info("scene \"" + e.name + "\" loaded (" + std::to_string(scene.objectCount()) + " objects)");
    engine_.forEachModule("sceneLoaded", [&](EngineModule& m) { m.sceneLoaded(engine_, scene); });
}

void SceneRegistry::unloadAll() {
    // Waiting changes are dropped so that none of them builds a scene during the teardown.
    pending_.clear();
    while (!loaded_.empty()) {
        std::unique_ptr<Scene> last = std::move(loaded_.back());
        loaded_.pop_back();
        destroyScene(std::move(last));
    }
}

// An additive load goes to the back and leaves the active scene as it is; unloading the front one
// makes the next oldest active.
Scene* SceneRegistry::active() const { return loaded_.empty() ? nullptr : loaded_.front().get(); }

std::string SceneRegistry::activeName() const { return loaded_.empty() ? std::string{} : loaded_.front()->name(); }

int SceneRegistry::activeIndex() const { return loaded_.empty() ? -1 : loaded_.front()->buildIndex(); }

// If a scene was loaded additively more than once, the earliest copy is returned.
Scene* SceneRegistry::loadedScene(std::string_view name) const {
    for (const auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

}  // namespace platform
