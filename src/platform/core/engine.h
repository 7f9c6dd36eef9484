#pragma once
// The engine: owns the scene registry, the clocks, the task scheduler and the
// random numbers, and runs one frame at a time (order in engine_module.h).
//
//   platform::Engine engine({.headless = true, .seed = 42});
//   engine.scenes().add("main", buildMainPage);
//   engine.scenes().load("main");
//   while (!engine.quitRequested()) engine.runFrame();
//   engine.shutdown();
//
// Other modules join the frame as EngineModules. Shared services (the store, the
// HTTP client) are handed to game code through provide<T>() / service<T>().

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/random.h"
#include "platform/core/scene_registry.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"

namespace platform {

class GameObject;
class Scene;

class Engine {
public:
    struct Settings {
        bool headless = false;
        // The frame time of headless runs (and of runFrame() when headless).
        double headlessFrameSeconds = 1.0 / 60.0;
        // Random seed; without one, a seed is taken from the clock (and logged).
        std::optional<std::uint64_t> seed;
    };

    Engine();
    explicit Engine(Settings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    SceneRegistry& scenes() { return scenes_; }
    const SceneRegistry& scenes() const { return scenes_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    TaskScheduler& tasks() { return tasks_; }
    Random& random() { return random_; }
    bool headless() const { return settings_.headless; }
    void setHeadlessFrameSeconds(double seconds);

    // Modules take part in every frame, in the order added. The engine does not
    // own a module added by reference (it must outlive the engine, or be removed
    // first); it owns one added by unique_ptr.
    void addModule(EngineModule& module);
    EngineModule& addModule(std::unique_ptr<EngineModule> module);
    void removeModule(EngineModule& module);
    template <class M>
    M* findModule() const {
        for (EngineModule* m : modules_)
            if (M* found = dynamic_cast<M*>(m)) return found;
        return nullptr;
    }

    // Services by type: provide<PrefsStore>(&store); service<PrefsStore>() (nullptr if none).
    template <class T>
    void provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // One frame. Without an argument: the headless frame time, or the real time
    // since the previous frame.
    void runFrame();
    void runFrame(double realElapsedSeconds);
    bool inFrame() const { return inFrame_; }

    // Application.Quit: the loop ends after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Calls the modules' quitting hook, then ends every scene (onDestroy, tasks).
    // Safe to call twice; the destructor calls it.
    void shutdown();

    // Lifecycle from the platform (window focus, app to background).
    void notifyFocus(bool hasFocus);
    void notifyPause(bool paused);

    // Lookups over every loaded scene, active scene first; active objects only.
    Scene* activeScene() const { return scenes_.active(); }
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;

private:
    friend class SceneRegistry;
    std::vector<Scene*> scenesInOrder() const;
    // Runs a hook on every module; what a hook throws is logged, not propagated.
    void forEachModule(const char* hook, const std::function<void(EngineModule&)>& call);

    Settings settings_;
    Time time_;
    Random random_;
    TaskScheduler tasks_;
    SceneRegistry scenes_;
    std::vector<EngineModule*> modules_;
    std::vector<std::unique_ptr<EngineModule>> ownedModules_;
    std::unordered_map<std::type_index, void*> services_;
    std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace platform
