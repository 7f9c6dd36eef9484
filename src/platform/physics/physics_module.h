#pragma once
// The physics engine module: one World for the engine, the bodies and
// colliders of the scene objects in it, and the two hooks of the fixed step.
//
// physicsStep: bodies of kinematic and static objects (and any whose transform
// was set since the last step, which teleports a dynamic body) are placed at
// their transforms; colliders follow their objects' place under their body;
// Box2D steps; moving bodies are copied back to their transforms.
// dispatchContacts: every pair that began or ended touching in that step is
// handed to the components of both objects (trigger enter/exit when either
// collider is a trigger, collision enter/exit otherwise).
//
// Register it once: engine.addModule(physicsModule). Components find it with
// engine.findModule<PhysicsModule>().

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/physics/physics_world.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace platform::physics {

class Collider2D;
class Rigidbody2D;

class PhysicsModule final : public EngineModule {
public:
    explicit PhysicsModule(Vec2 gravity = kDefaultGravity);
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    World& world() { return world_; }
    const World& world() const { return world_; }

    // How a contact learns the sorting order of the other object's sprite. The
    // renderer registers this, so physics never includes render; without it
    // every sorting order reads 0.
    using SortingOrderLookup = std::function<int(const GameObject&)>;
    void setSortingOrderLookup(SortingOrderLookup lookup) { sortingOrderOf_ = std::move(lookup); }

    void physicsStep(Engine& engine, float fixedDeltaTime) override;
    void dispatchContacts(Engine& engine) override;

    // Engine-side calls of the physics components.
    void enableCollider(Collider2D& collider);
    void disableCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    // The collider's settings (shape, trigger, material) changed.
    void refreshCollider(Collider2D& collider);

    void enableBody(Rigidbody2D& body);
    void disableBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    // The body for a Rigidbody2D, made from its settings on first use.
    BodyKey ensureBody(Rigidbody2D& body);

    bool touching(const Collider2D& a, const Collider2D& b) const;
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    struct BodyState {
        GameObject* owner = nullptr;
        Rigidbody2D* rigidbody = nullptr;  // nullptr: the static body of colliders without one
        int users = 0;                     // colliders on an implicit static body
        Pose synced;                       // the transform's pose body and transform agreed on last
        Pose placed;                       // the body's own pose at the start of the step
    };
    struct ColliderState {
        Collider2D* component = nullptr;
        BodyKey body = 0;  // 0: not in the world yet
        // The parent chain when it was bound; a change of parent rebinds it.
        std::vector<const Transform*> chain;
    };

    void bind(ColliderKey key, ColliderState& state);
    void unbind(ColliderKey key, ColliderState& state);
    void keepOnRightBody(ColliderKey key, ColliderState& state);
    void rebindWhereNeeded();
    BodyKey bodyFor(Collider2D& collider);
    Rigidbody2D* nearestRigidbody(const GameObject& object) const;
    void releaseImplicitBody(BodyKey key);
    ColliderSettings settingsFor(const Collider2D& collider, BodyKey body) const;
    Shape shapeInBody(const Collider2D& collider, BodyKey body) const;

    void placeBodiesAtTransforms();
    void followColliders();
    void copyBodiesToTransforms();

    World world_;
    SortingOrderLookup sortingOrderOf_;
    std::map<BodyKey, BodyState> bodies_;
    std::map<ColliderKey, ColliderState> colliders_;
    std::unordered_map<const GameObject*, BodyKey> implicitBodies_;
    std::uint64_t nextKey_ = 1;
    bool bindingsDirty_ = false;
};

}  // namespace platform::physics
