#pragma once
// What every collider has: trigger flag, offset, material, enabled (the
// component's own flag). A collider joins the body of the nearest
// Rigidbody2D on its object or an ancestor; without one it rides a static
// body of its own that follows its object. Its size scales with the object's
// scale and it sits where its object sits under the body.
//
// Contacts go to the components of the collider's own object, after the
// physics step; a collider that is disabled or whose object is destroyed
// sends no further contacts (and no exit).

#include <string>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace platform::physics {

class PhysicsModule;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool isTrigger);
    // In the object's own axes, before its scale.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with; nullptr for a collider on a static
    // body of its own (or before it entered the world).
    Rigidbody2D* attachedRigidbody() const;
    bool isTouching(const Collider2D& other) const;

    // The shape in the object's own space: offset, unscaled sizes.
    virtual Shape localShape() const = 0;

    // The physics module's side.
    ColliderKey colliderKey() const { return key_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Subclasses call this when their size changes.
    void shapeChanged();

private:
    friend class PhysicsModule;
    PhysicsModule* module();

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    PhysicsModule* module_ = nullptr;
    ColliderKey key_ = 0;
    bool lookedForModule_ = false;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    Shape localShape() const override;
    std::string typeName() const override { return "BoxCollider2D"; }

private:
    Vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    Shape localShape() const override;
    std::string typeName() const override { return "CircleCollider2D"; }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider2D final : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection direction);
    Shape localShape() const override;
    std::string typeName() const override { return "CapsuleCollider2D"; }

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace platform::physics
