#pragma once
// A template of an object tree: a builder function that makes the tree in a
// scene and returns its root. Scene::instantiate runs it and then places the
// root, so each copy is built afresh and every reference it holds points into
// that copy. The created callbacks of a copy run after the builder returns
// (fields filled, position set).
//
// A template the scene shows as a hidden object (a row of the leaderboard) is the
// same thing: the scene builder keeps the row's Prefab in the component's field
// and may also instantiate one hidden copy to stand in the scene.
//
// Prefabs are cheap to copy (the builder is shared), so arrays of them can be
// rearranged freely (slot 0 of the tile patterns is swapped at run start).

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;
class Scene;

class Prefab {
public:
    using Builder = std::function<GameObject&(Scene& scene)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::make_shared<const Builder>(std::move(builder))) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return builder_ && *builder_; }
    bool operator==(const Prefab& other) const { return builder_ == other.builder_; }

private:
    friend class Scene;
    std::string name_;
    std::shared_ptr<const Builder> builder_;
};

}  // namespace platform
