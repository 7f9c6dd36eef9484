#pragma once
// A rigid body on an object. Its colliders, and those of children without a
// body of their own, move with it. A dynamic body is moved by the simulation
// and written back to the transform after every step; a kinematic or static
// body follows its transform. Setting the transform of a dynamic body
// teleports it (its velocity is kept).
//
// The scene builder sets the fields (type, gravity scale, mass, constraints)
// before the body enters the world; changing them later takes effect at once.

#include <string>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace platform::physics {

class PhysicsModule;

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    BodyType bodyType() const { return settings_.type; }
    void setBodyType(BodyType type);

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second, like the transform
    void setAngularVelocity(float degreesPerSecond);

    // Impulse: an instantaneous change of momentum (the jump's (0, 18.5)).
    // Force: acts during the next physics step.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    float gravityScale() const { return settings_.gravityScale; }
    void setGravityScale(float scale);
    // Zero or less before the body exists, or after setMass(0): from the shapes.
    float mass() const;
    void setMass(float mass);
    float linearDamping() const { return settings_.linearDamping; }
    void setLinearDamping(float damping);

    Constraints constraints() const { return settings_.constraints; }
    void setConstraints(const Constraints& constraints);
    // Frees every axis (position x and y, rotation).
    void releaseConstraints() { setConstraints(Constraints{}); }

    // The body's place in the world (the transform's, between steps).
    Vec2 position() const;

    std::string typeName() const override { return "Rigidbody2D"; }

    // The physics module's side.
    const BodySettings& settings() const { return settings_; }
    BodyKey bodyKey() const { return key_; }
    bool released() const { return released_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsModule;
    bool live() const;
    PhysicsModule* module();

    BodySettings settings_;
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0.0f;
    PhysicsModule* module_ = nullptr;
    BodyKey key_ = 0;
    bool released_ = false;
    bool lookedForModule_ = false;
};

}  // namespace platform::physics
