/*
 * Keeps a body's settings on the component and passes changes on to the physics world while the
 * body is live, meaning it has both a module and a nonzero key. Settings such as type and mass are
 * stored either way, so they survive until the body exists. Velocities go to the world when live
 * and to pending fields otherwise. Enabling looks up the module and asks it for the body;
 * disabling and destroying go through that same module.
 */
#include "platform/physics/rigidbody2d.h"

#include "platform/core/angles.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_module.h"

namespace platform::physics {

Rigidbody2D::~Rigidbody2D() {
    // Covers a component deleted while it still holds a body.
    if (module_ != nullptr && key_ != 0) module_->removeBody(*this);
}

PhysicsModule* Rigidbody2D::module() {
    // The flag limits the search to one try, so an engine without physics gives one warning, not
    // one per enable.
    if (module_ == nullptr && !lookedForModule_) {
        lookedForModule_ = true;
        module_ = engine().findModule<PhysicsModule>();
        if (module_ == nullptr) {
            log::warning("Rigidbody2D on \"" + gameObject().name() + "\": this engine runs no physics; it stays put");
        }
    }
    return module_;
}

bool Rigidbody2D::live() const { return module_ != nullptr && key_ != 0; }

void Rigidbody2D::onEnable() {
    // Once onDestroy() has run, enabling again must not bring the body back.
    if (released_) return;
    if (PhysicsModule* m = module()) m->enableBody(*this);
}

void Rigidbody2D::onDisable() {
    if (live()) module_->disableBody(*this);
}

void Rigidbody2D::onDestroy() {
    if (module_ != nullptr) module_->removeBody(*this);
    released_ = true;
}

void Rigidbody2D::setBodyType(BodyType type) {
    settings_.type = type;
    if (live()) module_->world().setBodyType(key_, type);
}

Vec2 Rigidbody2D::velocity() const { return live() ? module_->world().velocity(key_) : pendingVelocity_; }

void Rigidbody2D::setVelocity(Vec2 velocity) {
    if (live()) {
        module_->world().setVelocity(key_, velocity);
    } else {
        pendingVelocity_ = velocity;
    }
}

float Rigidbody2D::angularVelocity() const {
    // The world works in radians but the pending value is already in degrees, so only the live one
    // is converted: π rad/s reads as 180.
    return live() ? module_->world().angularVelocity(key_) / kRadiansPerDegree : pendingAngularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (live()) {
        module_->world().setAngularVelocity(key_, degreesPerSecond * kRadiansPerDegree);
    } else {
        pendingAngularVelocity_ = degreesPerSecond;
    }
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    // Unlike a velocity, a force is not kept for later; it is dropped with a warning.
    if (!live()) {
        log::warning("Rigidbody2D on \"" + gameObject().name() +
                     "\": a force before the body is in the world is ignored");
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        module_->world().applyImpulse(key_, force);
    } else {
        module_->world().applyForce(key_, force);
    }
}

void Rigidbody2D::setGravityScale(float scale) {
    settings_.gravityScale = scale;
    if (live()) module_->world().setGravityScale(key_, scale);
}

float Rigidbody2D::mass() const { return live() ? module_->world().mass(key_) : settings_.mass; }

void Rigidbody2D::setMass(float mass) {
    settings_.mass = mass;
    if (live()) module_->world().setMass(key_, mass);
}

void Rigidbody2D::setLinearDamping(float damping) {
    settings_.linearDamping = damping;
    if (live()) module_->world().setLinearDamping(key_, damping);
}

void Rigidbody2D::setConstraints(const Constraints& constraints) {
    settings_.constraints = constraints;
    if (live()) module_->world().setConstraints(key_, constraints);
}

Vec2 Rigidbody2D::position() const {
    return live() ? module_->world().pose(key_).position : transform().position().xy();
}

}  // namespace platform::physics
