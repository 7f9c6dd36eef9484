// The physics module's bookkeeping: which body each collider belongs to, and
// the per-step exchange of places between transforms and bodies. The contact
// dispatch is in contact_dispatch.cpp.

#include "platform/physics/physics_module.h"

#include <algorithm>
#include <cmath>

#include "platform/core/angles.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform::physics {
namespace {

// Transforms turn in degrees and bodies in radians. The depth is dropped here, so a change of z
// alone never counts as a move.
Pose poseOf(const Transform& t) { return Pose{t.position().xy(), t.rotation() * kRadiansPerDegree}; }

std::vector<const Transform*> chainOf(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) chain.push_back(p);
    return chain;
}

// Compares addresses only and never follows the stored pointers, so a chain may still name
// transforms that are gone.
bool chainUnchanged(const Transform& t, const std::vector<const Transform*>& chain) {
    std::size_t i = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent(), ++i) {
        if (i >= chain.size() || chain[i] != p) return false;
    }
    // Catches a chain that became shorter: with two stored parents and one left, the loop ends at
    // i = 1 and the sizes differ.
    return i == chain.size();
}

Vec2 rotated(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vec2{c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

PhysicsModule::PhysicsModule(Vec2 gravity) : world_(gravity), sortingOrderOf_([](const GameObject&) { return 0; }) {}

PhysicsModule::~PhysicsModule() {
    // Components that outlive the module go inert instead of calling back.
    for (auto& [key, state] : colliders_) {
        state.component->module_ = nullptr;
        state.component->key_ = 0;
    }
    for (auto& [key, body] : bodies_) {
        if (body.rigidbody == nullptr) continue;
        body.rigidbody->module_ = nullptr;
        body.rigidbody->key_ = 0;
    }
}

// ---- bodies -------------------------------------------------------------

BodyKey PhysicsModule::ensureBody(Rigidbody2D& rigidbody) {
    // Key 0 means no body yet, which makes repeated calls cheap and harmless.
    if (rigidbody.key_ != 0) return rigidbody.key_;
    const BodyKey key = nextKey_++;
    BodySettings settings = rigidbody.settings();
    settings.pose = poseOf(rigidbody.transform());
    world_.addBody(key, settings);
    // Velocities kept in the component before it had a body take effect now; the angular one is
    // converted from degrees.
    world_.setVelocity(key, rigidbody.pendingVelocity_);
    world_.setAngularVelocity(key, rigidbody.pendingAngularVelocity_ * kRadiansPerDegree);
    BodyState state;
    state.owner = &rigidbody.gameObject();
    state.rigidbody = &rigidbody;
    // The body starts where the transform is, so the next step does not mistake its first place
    // for a move.
    state.synced = settings.pose;
    bodies_.emplace(key, state);
    rigidbody.key_ = key;
    rigidbody.module_ = this;
    // Colliders below it that ride another body now belong to this one.
    bindingsDirty_ = true;
    return key;
}

void PhysicsModule::enableBody(Rigidbody2D& rigidbody) {
    const BodyKey key = ensureBody(rigidbody);
    world_.setBodyEnabled(key, true);
}

void PhysicsModule::disableBody(Rigidbody2D& rigidbody) {
    if (rigidbody.key_ != 0) world_.setBodyEnabled(rigidbody.key_, false);
}

void PhysicsModule::removeBody(Rigidbody2D& rigidbody) {
    // Set even when there is no body, and before anything else: nearestRigidbody skips released
    // components, so no collider can bring this body back through ensureBody while the component
    // is still on its object.
    rigidbody.released_ = true;
    const BodyKey key = rigidbody.key_;
    if (key == 0) return;
    // The world drops the body's colliders with it; those still alive join the
    // next body up (or a static one) before the next step.
    for (auto& [colliderKey, state] : colliders_) {
        // Clearing the key here makes keepOnRightBody bind the collider afresh instead of
        // unbinding it from a body that no longer exists.
        if (state.body != key) continue;
        state.body = 0;
        state.chain.clear();
    }
    world_.removeBody(key);
    bodies_.erase(key);
    rigidbody.key_ = 0;
    bindingsDirty_ = true;
}

Rigidbody2D* PhysicsModule::nearestRigidbody(const GameObject& object) const {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        for (Rigidbody2D* rb : o->getComponents<Rigidbody2D>()) {
            // Only a released component is passed over. A disabled one still claims the colliders
            // below it, which then stay on its disabled body.
            if (!rb->released()) return rb;
        }
    }
    return nullptr;
}

void PhysicsModule::releaseImplicitBody(BodyKey key) {
    const auto it = bodies_.find(key);
    if (it == bodies_.end() || it->second.rigidbody != nullptr) return;
    // Two colliders on one object give users = 2; the first release leaves 1 and keeps the body,
    // the second reaches 0 and removes it.
    if (--it->second.users > 0) return;
    implicitBodies_.erase(it->second.owner);
    world_.removeBody(key);
    bodies_.erase(it);
}

BodyKey PhysicsModule::bodyFor(Collider2D& collider) {
    // Bodies of a Rigidbody2D keep no user count, since their life follows the component. The
    // static bodies below count one user per call, so each call needs a matching
    // releaseImplicitBody.
    if (Rigidbody2D* rb = nearestRigidbody(collider.gameObject())) return ensureBody(*rb);
    GameObject* object = &collider.gameObject();
    const auto found = implicitBodies_.find(object);
    if (found != implicitBodies_.end()) {
        ++bodies_.at(found->second).users;
        return found->second;
    }
    const BodyKey key = nextKey_++;
    BodySettings settings;
    settings.type = BodyType::Static;
    settings.pose = poseOf(object->transform());
    world_.addBody(key, settings);
    BodyState state;
    state.owner = object;
    state.users = 1;
    state.synced = settings.pose;
    bodies_.emplace(key, state);
    implicitBodies_.emplace(object, key);
    return key;
}

// ---- colliders ----------------------------------------------------------

Shape PhysicsModule::shapeInBody(const Collider2D& collider, BodyKey body) const {
    const Transform& own = collider.transform();
    const Transform& bodyTransform = bodies_.at(body).owner->transform();
    const Vec3 scale = own.lossyScale();
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    const bool sameObject = &own == &bodyTransform;
    const float bodyAngle = bodyTransform.rotation() * kRadiansPerDegree;
    const float relativeAngle = sameObject ? 0.0f : own.rotation() * kRadiansPerDegree - bodyAngle;
    const Vec2 bodyPosition = bodyTransform.position().xy();
    // A point of the collider's object, in the body's frame.
    const auto toBody = [&](Vec2 local) {
        // On the body's own object, position and rotation cancel out and only the scale is left.
        // Its sign is kept so that a mirrored object mirrors the offset: offset (0.5, 0) under
        // scale (-2, 1) gives (-1, 0), while sizes use the absolute scale.
        if (sameObject) return Vec2{local.x * scale.x, local.y * scale.y};
        // Subtracts the body's position and turns back by its angle. With the body at (3, 0)
        // turned 90 degrees, a transformed point (3, 2) becomes (0, 2) and then (2, 0).
        return rotated(own.transformPoint(Vec3(local)).xy() - bodyPosition, -bodyAngle);
    };

    Shape shape = collider.localShape();
    if (auto* box = std::get_if<BoxShape>(&shape)) {
        box->center = toBody(box->center);
        box->halfSize = Vec2{box->halfSize.x * sx, box->halfSize.y * sy};
        box->angle += relativeAngle;
    } else if (auto* circle = std::get_if<CircleShape>(&shape)) {
        circle->center = toBody(circle->center);
        // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 under
        // scale (2, 3) becomes 1.5.
        circle->radius *= std::max(sx, sy);
    } else if (auto* capsule = std::get_if<CapsuleShape>(&shape)) {
        capsule->center = toBody(capsule->center);
        capsule->size = Vec2{capsule->size.x * sx, capsule->size.y * sy};
        capsule->angle += relativeAngle;
    }
    return shape;
}

ColliderSettings PhysicsModule::settingsFor(const Collider2D& collider, BodyKey body) const {
    ColliderSettings settings;
    settings.shape = shapeInBody(collider, body);
    settings.isTrigger = collider.isTrigger();
    settings.layer = collider.gameObject().layer();
    settings.friction = collider.friction();
    settings.bounciness = collider.bounciness();
    return settings;
}

void PhysicsModule::bind(ColliderKey key, ColliderState& state) {
    Collider2D& collider = *state.component;
    const BodyKey body = bodyFor(collider);
    world_.addCollider(key, body, settingsFor(collider, body));
    // A switched-off collider can get here when keepOnRightBody moves it to another body, and it
    // must stay off there.
    if (!collider.isActiveAndEnabled()) world_.setColliderEnabled(key, false);
    state.body = body;
    state.chain = chainOf(collider.transform());
}

void PhysicsModule::unbind(ColliderKey key, ColliderState& state) {
    if (state.body == 0) return;
    world_.removeCollider(key);
    // Comes after the collider has left the world, because this may remove the body it was on.
    releaseImplicitBody(state.body);
    state.body = 0;
    state.chain.clear();
}

void PhysicsModule::enableCollider(Collider2D& collider) {
    if (collider.key_ == 0) {
        collider.key_ = nextKey_++;
        collider.module_ = this;
        colliders_.emplace(collider.key_, ColliderState{&collider, 0, {}});
    }
    ColliderState& state = colliders_.at(collider.key_);
    // A returning collider is still in the world, but followColliders skipped it while it was off,
    // so its shape is brought up to date. A new one has body 0 and is bound by keepOnRightBody
    // below.
    if (state.body != 0) {
        world_.setColliderEnabled(collider.key_, true);
        refreshCollider(collider);
    }
    // A body may have come or gone above it while it was switched off.
    keepOnRightBody(collider.key_, state);
}

void PhysicsModule::disableCollider(Collider2D& collider) {
    // The collider keeps its key and its body, so enabling it again is cheap. It may be missing
    // from the world if its body was removed.
    if (collider.key_ != 0 && world_.hasCollider(collider.key_)) world_.setColliderEnabled(collider.key_, false);
}

void PhysicsModule::removeCollider(Collider2D& collider) {
    const ColliderKey key = collider.key_;
    if (key == 0) return;
    const auto it = colliders_.find(key);
    if (it != colliders_.end()) {
        unbind(key, it->second);
        colliders_.erase(it);
    }
    collider.key_ = 0;
}

void PhysicsModule::refreshCollider(Collider2D& collider) {
    if (collider.key_ == 0) return;
    const ColliderState& state = colliders_.at(collider.key_);
    // Nothing to update yet: bind reads all the settings when the collider joins a body.
    if (state.body == 0) return;
    world_.setColliderTrigger(collider.key_, collider.isTrigger());
    world_.setColliderShape(collider.key_, shapeInBody(collider, state.body));
    world_.setColliderMaterial(collider.key_, collider.friction(), collider.bounciness());
}

void PhysicsModule::keepOnRightBody(ColliderKey key, ColliderState& state) {
    Collider2D& collider = *state.component;
    if (state.body == 0) {
        if (collider.isActiveAndEnabled()) bind(key, state);
        return;
    }
    // The usual way out on each step: no body came or went and the parents are the same, so the
    // search for a Rigidbody2D is skipped.
    if (!bindingsDirty_ && chainUnchanged(collider.transform(), state.chain)) return;
    Rigidbody2D* rb = nearestRigidbody(collider.gameObject());
    const auto implicit = implicitBodies_.find(&collider.gameObject());
    // Looks the static body up directly, because bodyFor would count this collider as a user a
    // second time. Key 0 never equals a bound body, so it leads to a rebind that creates the
    // static one.
    const BodyKey wanted = rb != nullptr ? ensureBody(*rb)
                           : implicit != implicitBodies_.end() ? implicit->second
                                                               : BodyKey{0};
    if (wanted == state.body) {
        // The parents changed but the body did not. Storing the new chain lets the next step take
        // the short way out again.
        state.chain = chainOf(collider.transform());
        return;
    }
    // It moves to another body: its pairs start afresh there.
    unbind(key, state);
    bind(key, state);
}

void PhysicsModule::rebindWhereNeeded() {
    for (auto& [key, state] : colliders_) keepOnRightBody(key, state);
    bindingsDirty_ = false;
}

bool PhysicsModule::touching(const Collider2D& a, const Collider2D& b) const {
    return a.key_ != 0 && b.key_ != 0 && world_.touching(a.key_, b.key_);
}

// ---- the step -----------------------------------------------------------

void PhysicsModule::placeBodiesAtTransforms() {
    for (auto& [key, body] : bodies_) {
        // synced is left alone while the body is off, so a move made meanwhile is noticed on the
        // first step after it is enabled.
        if (!world_.bodyEnabled(key)) continue;
        // Moved by its transform since the last step (carried by a tile, set
        // by game code): the body goes there. A dynamic body keeps its speed.
        const Pose now = poseOf(body.owner->transform());
        if (now != body.synced) {
            world_.setPose(key, now);
            body.synced = now;
        }
        // Read back from the world rather than taken from the transform, so that
        // copyBodiesToTransforms compares two poses from the same source.
        body.placed = world_.pose(key);
    }
}

void PhysicsModule::followColliders() {
    for (const auto& [key, state] : colliders_) {
        if (state.body == 0 || !world_.colliderEnabled(key)) continue;
        const Collider2D& collider = *state.component;
        // Done on every step because a child object can move, turn or scale relative to its body
        // without telling the module.
        world_.setColliderShape(key, shapeInBody(collider, state.body));
        const int layer = collider.gameObject().layer();
        if (world_.colliderSettings(key).layer != layer) world_.setColliderLayer(key, layer);
    }
}

void PhysicsModule::copyBodiesToTransforms() {
    for (auto& [key, body] : bodies_) {
        // Static bodies, including those made for colliders without a Rigidbody2D, follow their
        // transforms and never write to them.
        if (body.rigidbody == nullptr || body.rigidbody->bodyType() == BodyType::Static) continue;
        if (!world_.bodyEnabled(key)) continue;
        const Pose now = world_.pose(key);
        // A body the step did not move leaves its transform untouched, so rounding cannot creep
        // into resting objects.
        if (now == body.placed) continue;
        Transform& t = body.owner->transform();
        t.setPosition(Vec3(now.position, t.position().z));
        // The angle is written only when it changed, which spares the transform a needless trip
        // through radians and back.
        if (now.angle != body.placed.angle) t.setRotation(now.angle / kRadiansPerDegree);
        // Taken from the transform and not from now, since converting to degrees and back may
        // alter the last digits. Otherwise the next step would see a difference and place the body
        // again as if game code had moved it.
        body.synced = poseOf(t);
    }
}

void PhysicsModule::physicsStep(Engine& /*engine*/, float fixedDeltaTime) {
    // Comes first because followColliders skips colliders that have no body yet; one bound here
    // takes part in this same step.
    rebindWhereNeeded();
    placeBodiesAtTransforms();
    followColliders();
    world_.step(fixedDeltaTime);
    copyBodiesToTransforms();
}

}  // namespace platform::physics
