/*
 * Connects collider components to the physics module: enabling registers a collider, disabling and
 * destroying withdraw it, and a changed property asks the module to refresh it. The module is
 * looked up on the first enable; until then setters only store their values, which localShape()
 * reads when asked.
 */
#include "platform/physics/collider2d.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"

namespace platform::physics {

Collider2D::~Collider2D() {
    if (module_ != nullptr && key_ != 0) module_->removeCollider(*this);
}

PhysicsModule* Collider2D::module() {
    // The flag makes a failed search final, so the engine is asked once and the warning appears
    // once per collider.
    if (module_ == nullptr && !lookedForModule_) {
        lookedForModule_ = true;
        module_ = engine().findModule<PhysicsModule>();
        if (module_ == nullptr) {
            log::warning(typeName() + " on \"" + gameObject().name() + "\": this engine runs no physics; no contacts");
        }
    }
    return module_;
}

void Collider2D::onEnable() {
    if (PhysicsModule* m = module()) m->enableCollider(*this);
}

void Collider2D::onDisable() {
    // Uses the stored pointer and not module(), so a collider that was never enabled starts no
    // search here.
    if (module_ != nullptr) module_->disableCollider(*this);
}

void Collider2D::onDestroy() {
    if (module_ != nullptr) module_->removeCollider(*this);
}

void Collider2D::shapeChanged() {
    if (module_ != nullptr) module_->refreshCollider(*this);
}

void Collider2D::setTrigger(bool isTrigger) {
    // An unchanged value returns early and spares the module a refresh.
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    shapeChanged();
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    shapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (module_ == nullptr || key_ == 0) return nullptr;
    // Starts at the collider's own object and climbs, so the nearest body wins; released bodies
    // are passed over.
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        for (Rigidbody2D* rb : o->getComponents<Rigidbody2D>()) {
            if (!rb->released()) return rb;
        }
    }
    return nullptr;
}

bool Collider2D::isTouching(const Collider2D& other) const {
    return module_ != nullptr && module_->touching(*this, other);
}

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

// BoxShape takes half extents: a size of 2 by 1 is passed as 1 by 0.5. The capsule below passes
// its full size.
Shape BoxCollider2D::localShape() const { return BoxShape{offset(), Vec2{size_.x * 0.5f, size_.y * 0.5f}, 0.0f}; }

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

Shape CircleCollider2D::localShape() const { return CircleShape{offset(), radius_}; }

void CapsuleCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection direction) {
    direction_ = direction;
    shapeChanged();
}

Shape CapsuleCollider2D::localShape() const { return CapsuleShape{offset(), size_, direction_, 0.0f}; }

}  // namespace platform::physics
