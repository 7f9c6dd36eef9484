#pragma once
// The base of every behaviour component of the game.
//
// The engine calls, on the components of active objects:
//   awake, onEnable, start   when the component is created (in creation order;
//                            after the scene builder or prefab has filled it),
//                            or when its object is first shown
//   fixedUpdate              every fixed step (0.02 s of scaled time)
//   update                   every frame, in creation order, from the frame after creation
//   onEnable / onDisable     when the component or its object is shown or hidden
//   onDestroy                when it, its object or its scene ends
//   onTrigger* / onCollision* after the physics step, for contacts of its object
// A callback that throws (an EmptyRef, say) is logged with the component's name
// and the frame goes on.
//
// Components are made with GameObject::addComponent<T>(args); a constructor
// cannot reach its object yet: put set-up in awake or start.

#include <cstdint>
#include <exception>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/core/vec.h"

namespace platform {

class Engine;
class GameObject;
class Prefab;
class Random;
class Scene;
class SceneRegistry;
class Time;
class Transform;

class Component : public Referable {
public:
    Component() = default;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Callbacks.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onCollisionExit(const Contact&) {}

    // What the console's dump shows of this component: add its text and values as
    // fields of `out` (a JSON object). Nothing by default.
    virtual void describe(nlohmann::json& out) const;
    // The class name, for logs and the dump.
    virtual std::string typeName() const;

    // Tasks of this component (see task.h). Starting on a hidden object is refused
    // with a logged warning and gives an empty handle.
    TaskHandle startTask(Task task);
    bool stopTask(TaskHandle handle);
    void stopAllTasks();
    static WaitSeconds wait(double seconds) { return platform::wait(seconds); }
    static WaitSeconds waitRealtime(double seconds) { return platform::waitRealtime(seconds); }
    static NextFrame nextFrame() { return platform::nextFrame(); }
    static WaitUntil waitUntil(std::function<bool()> condition) { return platform::waitUntil(std::move(condition)); }

    // What game code reaches most often, without a detour through the engine.
    Time& time() const;
    Random& random() const;
    SceneRegistry& scenes() const;
    // Active objects of the loaded scenes, by name or "Parent/Child" path, or by tag.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    // A copy of the template in this component's scene, at a world position.
    Ref<GameObject> instantiate(const Prefab& prefab, Vec3 position, float rotationDegrees = 0.0f) const;
    // Destroys at the end of this frame, or after `delaySeconds` of game time.
    void destroy(GameObject& object, float delaySeconds = 0.0f) const;
    // The same through a handle; an empty handle is nothing to destroy.
    void destroy(const Ref<GameObject>& object, float delaySeconds = 0.0f) const;
    void destroy(Component& component) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class TaskScheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool joined_ = false;         // in the scene's update list
    bool destroyRequested_ = false;
    bool dead_ = false;           // onDestroy ran; removed at the end of the frame
    std::uint32_t taskCount_ = 0;
};

namespace detail {
// How many component callbacks are running right now (main thread). A scene
// change asked for from inside one waits for the end of the frame even between
// frames, so the scene of the caller is never torn down under its feet.
inline int callbackDepth = 0;
struct CallbackScope {
    CallbackScope() { ++callbackDepth; }
    ~CallbackScope() { --callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};
}  // namespace detail

// Runs one callback of a component, logging (not propagating) what it throws.
// Modules that call into components (UI events, animation events) use it too.
template <class F>
void invokeGuarded(Component& component, const char* callbackName, F&& call);
void reportCallbackFailure(const Component& component, const char* callbackName, const char* what);

template <class F>
void invokeGuarded(Component& component, const char* callbackName, F&& call) {
    const detail::CallbackScope inCallback;
    try {
        call();
    } catch (const std::exception& e) {
        reportCallbackFailure(component, callbackName, e.what());
    } catch (...) {
        reportCallbackFailure(component, callbackName, "unknown exception");
    }
}

}  // namespace platform
