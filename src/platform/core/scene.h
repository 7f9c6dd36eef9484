#pragma once
// A loaded scene: the objects it owns, in creation order, and the per-scene part
// of the frame (updates, fixed updates, deferred destruction). Scenes are made
// by the SceneRegistry from their builders; a builder fills the scene with
// createObject / addComponent and sets the components' fields.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"

namespace platform {

class Component;
class Engine;

class Scene {
public:
    class Key {
        friend class SceneRegistry;
        friend class Engine;
        Key() = default;
    };
    Scene(Key, Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    GameObject& createObject(std::string name);
    GameObject& createObject(std::string name, GameObject& parent);

    // A copy of the template at a world position (rotation about z in degrees), at
    // the scene root; or under a parent, keeping the position the builder gave it
    // relative to that parent. An empty prefab gives an empty Ref and a logged error.
    Ref<GameObject> instantiate(const Prefab& prefab);
    Ref<GameObject> instantiate(const Prefab& prefab, Vec3 position, float rotationDegrees = 0.0f);
    Ref<GameObject> instantiate(const Prefab& prefab, GameObject& parent);

    // The object and its subtree go at the end of the frame; with a delay, at the
    // end of the first frame whose game clock has passed the delay. Several delayed
    // requests: the earliest decides.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component);

    // Active objects only. A name with '/' is a path from a root object.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (const auto& object : objects_)
            if (object->activeInHierarchy())
                if (T* t = object->getComponent<T>()) return t;
        return nullptr;
    }

    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // While a scope lives, created callbacks of new components wait; they run, in
    // creation order, when the outermost scope ends. Scene loading and instantiate
    // use it around their builders; a builder that makes objects outside those
    // (a tool, a test) can use it too.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    // Counts, for tests and the dump.
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t componentCount() const { return updateOrder_.size() + joining_.size(); }

private:
    friend class Engine;
    friend class SceneRegistry;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Frame phases, called by the engine.
    void joinNewComponents();
    void runFixedUpdate();
    void runUpdate();
    void collectDueDestroys(double gameClock);
    bool destroyRequested() const;
    void processDestroys();
    void unloadEverything();

    // Component life, called by GameObject and Component.
    void registerComponent(Component& component);
    void flushCreated();
    void createNow(Component& component);
    void activate(Component& component);
    void deactivate(Component& component);
    void endComponent(Component& component);
    void requestDestroy(GameObject& object);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateOrder_;  // creation order, updated each frame
    std::vector<Component*> joining_;      // created this frame, updated from the next
    std::vector<Ref<Component>> pendingCreate_;
    std::vector<Ref<GameObject>> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
};

}  // namespace platform
