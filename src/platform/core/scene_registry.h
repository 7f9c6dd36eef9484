#pragma once
// The catalogue of scenes (name, build index, builder) and the scenes loaded
// from it.
//
// load() replaces every loaded scene by a fresh one built from its builder;
// loadAdditive() adds one; unload() removes one that is not the last. Asked
// during a frame, or from a component callback or task at any time, these happen
// at the end of the (next) frame, after the deferred destroys; asked by the
// program between frames (start-up, the console), at once. Loading ends
// every component and every task of the scene it replaces. Of several loads asked
// in one frame, the last one counts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene& scene)>;

class SceneRegistry {
public:
    explicit SceneRegistry(Engine& engine);
    ~SceneRegistry();
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // Registers a scene under the next free build index ("main" first, as 0), or
    // under a chosen one. A taken name or index is refused with a logged error.
    bool add(std::string name, SceneBuilder builder);
    bool add(std::string name, int buildIndex, SceneBuilder builder);
    bool contains(std::string_view name) const;
    int indexOf(std::string_view name) const;   // -1 when unknown
    std::string nameOf(int buildIndex) const;   // "" when unknown
    std::vector<std::string> names() const;     // in build index order

    // An unknown name or index is refused with a logged error; nothing changes.
    bool load(std::string_view name);
    bool load(int buildIndex);
    bool loadAdditive(std::string_view name);
    // Refused (logged) when the scene is not loaded or is the only one.
    bool unload(std::string_view name);
    bool changePending() const { return !pending_.empty(); }

    Scene* active() const;
    std::string activeName() const;  // "" with no scene
    int activeIndex() const;         // -1 with no scene
    Scene* loadedScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return loaded_; }

private:
    friend class Engine;

    struct Entry {
        std::string name;
        int buildIndex = 0;
        SceneBuilder builder;
    };
    struct Change {
        enum class Kind { load, loadAdditive, unload } kind = Kind::load;
        std::string name;
    };

    const Entry* entry(std::string_view name) const;
    bool request(Change change);
    void apply(const Change& change);
    // Engine side: the end-of-frame step, and the final teardown.
    void applyPending();
    void unloadAll();
    void destroyScene(std::unique_ptr<Scene> scene);
    void buildScene(const Entry& entry);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<Change> pending_;
    bool applying_ = false;
};

}  // namespace platform
