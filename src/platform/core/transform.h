#pragma once
// Position, rotation about z (degrees), scale and the parent/child tree of one
// object. Local values are stored; world values are composed through the parent
// chain on demand (the trees of this game are a few levels deep).
//
// World from local, per level: world = parentPosition + R(parentRotation) * (parentScale * local).

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/vec.h"

namespace platform {

class GameObject;

enum class Space { self, world };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local) { localPosition_ = local; }

    // Rotation about z in degrees.
    float rotation() const;
    void setRotation(float worldDegrees);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }
    // The product of the scales up the parent chain.
    Vec3 lossyScale() const;

    // Moves by `delta`, in the object's own axes (Space::self, rotated and unscaled)
    // or in world axes.
    void translate(Vec3 delta, Space relativeTo = Space::self);
    void rotate(float degrees) { localRotation_ += degrees; }

    // Local point of this object to world, and back. A zero scale component maps
    // back to 0 on that axis instead of dividing by zero.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // The object's x and y axes in the world (unit length).
    Vec3 right() const;
    Vec3 up() const;

    Transform* parent() const { return parent_; }
    // Re-parents the object (nullptr: to the scene root). With worldPositionStays the
    // object keeps its world position, rotation and (as far as possible) scale.
    // Refused, with a logged error, across scenes or into the object's own subtree.
    // Changing the parent can change activeInHierarchy and so fires enable/disable.
    bool setParent(Transform* parent, bool worldPositionStays = true);

    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name, active or not: "Panel" looks at direct children,
    // "Panel/Text" walks one name per level.
    Transform* find(std::string_view path) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

private:
    friend class GameObject;
    friend class Scene;

    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace platform
