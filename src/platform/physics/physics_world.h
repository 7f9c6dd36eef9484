#pragma once
// The 2D physics world: Box2D's b2World behind opaque keys. Bodies are keyed
// by their owner, colliders by their component; a collider is one or more
// Box2D fixtures. Contacts are collected during the step and handed out after
// it (takeContacts), per collider pair, once for the start and once for the
// end. Nothing changes the world while Box2D runs a callback.
//
// Box2D never makes contacts between two non-dynamic bodies. A trigger riding
// a moving tile into a fixed zone is exactly such a pair, so after each step
// the world queries around every trigger of a non-dynamic body and reports
// those overlaps like any other trigger contact.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"

namespace platform::physics {

inline constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

class World {
public:
    explicit World(Vec2 gravity = kDefaultGravity);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void setGravity(Vec2 gravity);
    Vec2 gravity() const;

    // --- bodies --------------------------------------------------------
    // False (and a logged error) if the key is taken.
    bool addBody(BodyKey key, const BodySettings& settings);
    // Removes the body and every collider on it, without contact events.
    void removeBody(BodyKey key);
    bool hasBody(BodyKey key) const;

    // A disabled body takes no part in the simulation; its pairs go silent.
    void setBodyEnabled(BodyKey key, bool enabled);
    bool bodyEnabled(BodyKey key) const;

    BodyType bodyType(BodyKey key) const;
    void setBodyType(BodyKey key, BodyType type);

    Pose pose(BodyKey key) const;
    // Teleports the body; a dynamic body keeps its velocity.
    void setPose(BodyKey key, const Pose& pose);

    Vec2 velocity(BodyKey key) const;
    void setVelocity(BodyKey key, Vec2 velocity);
    float angularVelocity(BodyKey key) const;
    void setAngularVelocity(BodyKey key, float radiansPerSecond);

    // An instantaneous change of momentum (kg·m/s) at the centre of mass.
    void applyImpulse(BodyKey key, Vec2 impulse);
    // A force (N) acting during the next step.
    void applyForce(BodyKey key, Vec2 force);

    float gravityScale(BodyKey key) const;
    void setGravityScale(BodyKey key, float scale);
    // The body's mass in kg. Setting a positive mass fixes it; zero or less
    // returns to the mass of the shapes.
    float mass(BodyKey key) const;
    void setMass(BodyKey key, float mass);

    void setLinearDamping(BodyKey key, float damping);

    Constraints constraints(BodyKey key) const;
    void setConstraints(BodyKey key, const Constraints& constraints);

    // --- colliders -----------------------------------------------------
    // False (and a logged error) if the key is taken or the body is unknown.
    bool addCollider(ColliderKey key, BodyKey body, const ColliderSettings& settings);
    // Removes the collider without contact events; its pending events vanish.
    void removeCollider(ColliderKey key);
    bool hasCollider(ColliderKey key) const;
    ColliderSettings colliderSettings(ColliderKey key) const;

    // A disabled collider is out of the simulation and silent: it sends no
    // exit for the pairs it was in. Enabling it again starts afresh.
    void setColliderEnabled(ColliderKey key, bool enabled);
    bool colliderEnabled(ColliderKey key) const;
    // A reshaped collider keeps its touching pairs where it still touches.
    void setColliderShape(ColliderKey key, const Shape& shape);
    // Switching between trigger and solid starts the collider's pairs afresh.
    void setColliderTrigger(ColliderKey key, bool isTrigger);
    void setColliderLayer(ColliderKey key, int layer);
    void setColliderMaterial(ColliderKey key, float friction, float bounciness);

    // True while the collider is enabled, on an enabled body, and the same one
    // that produced an event of this generation.
    bool isCurrent(ColliderKey key, std::uint32_t generation) const;
    std::uint32_t generation(ColliderKey key) const;

    // --- layers --------------------------------------------------------
    // Takes effect at once: touching pairs of the two layers end (with an
    // exit) in the next step, before that step resolves any collision.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // --- simulation ----------------------------------------------------
    void step(float seconds);
    // The contact events since the last call, in the order they happened.
    std::vector<PairEvent> takeContacts();
    bool touching(ColliderKey a, ColliderKey b) const;

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
