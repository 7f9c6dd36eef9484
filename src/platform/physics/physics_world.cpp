// The world's bodies and its step. Colliders and layers: world_colliders.cpp.

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace platform::physics {
namespace {

// Box2D's recommended iteration counts for games.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Setters can write "return unknownBody(...)" because both return void, so an unknown key costs a
// warning and changes nothing. Getters skip the warning and return a neutral default.
void unknownBody(const char* what, BodyKey key) {
    log::warning(std::string("physics: ") + what + " on unknown body " + std::to_string(key));
}

}  // namespace

namespace detail {

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    // Reached only by a value outside the enumerators; static is the fallback because such a body
    // does not move.
    return b2_staticBody;
}

BodyType fromB2(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyType::Static;
        case b2_kinematicBody: return BodyType::Kinematic;
        case b2_dynamicBody: return BodyType::Dynamic;
    }
    return BodyType::Static;
}

}  // namespace detail

// Box2D stores plain pointers to the listener and the filter, so the recorder must stay alive and
// in place for as long as the world can run callbacks.
World::Impl::Impl(Vec2 gravity) : world(detail::toB2(gravity)) {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&recorder);
    // Bodies here are moved by their transforms between steps, which Box2D
    // does not count as activity: a sleeping body would miss those contacts.
    world.SetAllowSleeping(false);
}

// Returns null for an unknown key. Callers turn that into a warning, a default value or a silent
// return.
detail::BodyRecord* World::Impl::body(BodyKey key) {
    const auto it = bodies.find(key);
    return it == bodies.end() ? nullptr : &it->second;
}

const detail::BodyRecord* World::Impl::body(BodyKey key) const {
    const auto it = bodies.find(key);
    return it == bodies.end() ? nullptr : &it->second;
}

// Puts the record's mass rule back on the body after Box2D has worked out its own figures. Call it
// after anything that resets mass data, such as a change of type, fixtures or fixed rotation, or a
// fixed mass is lost.
void World::Impl::applyMass(detail::BodyRecord& record) {
    b2Body* b = record.body;
    if (b->GetType() != b2_dynamicBody) return;
    b2MassData data;
    b->GetMassData(&data);
    if (data.mass <= 0.0f) {
        // No shapes (or shapes without density): Box2D would leave the body
        // massless and deaf to gravity; it weighs 1 kg instead.
        data.mass = record.fixedMass > 0.0f ? record.fixedMass : 1.0f;
        // With no inertia, torques cannot turn the body; only an angular velocity set directly
        // does.
        data.I = 0.0f;
        b->SetMassData(&data);
        return;
    }
    if (record.fixedMass <= 0.0f) return;
    // Keep the shapes' centre and spread, scaled to the fixed mass.
    const float centreTerm = b2Dot(data.center, data.center);
    // Box2D gives the inertia about the body's origin, so the part due to the centre's offset
    // comes off before scaling and goes back on with the new mass. With mass 2, centre (1, 0),
    // inertia 5 and a fixed mass of 4, the part about the centre is 3, the ratio 2, and the result
    // 3 * 2 + 4 * 1 = 10.
    const float aboutCentre = data.I - data.mass * centreTerm;
    const float ratio = data.mass > 0.0f ? record.fixedMass / data.mass : 1.0f;
    data.I = aboutCentre * ratio + record.fixedMass * centreTerm;
    data.mass = record.fixedMass;
    b->SetMassData(&data);
}

World::World(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}

World::~World() {
    // Fixtures go with the b2World; no contact may be recorded on the way out.
    impl_->recorder.setMuted(true);
}

void World::setGravity(Vec2 gravity) { impl_->world.SetGravity(detail::toB2(gravity)); }
Vec2 World::gravity() const { return detail::fromB2(impl_->world.GetGravity()); }

bool World::addBody(BodyKey key, const BodySettings& settings) {
    // Checked before CreateBody, so a refused key leaves no b2Body behind without a record.
    if (impl_->bodies.count(key) != 0) {
        log::error("physics: body " + std::to_string(key) + " exists already");
        return false;
    }
    b2BodyDef def;
    def.type = detail::toB2(settings.type);
    def.position = detail::toB2(settings.pose.position);
    def.angle = settings.pose.angle;
    def.gravityScale = settings.gravityScale;
    // Rotation is the one constraint Box2D can hold itself; the position axes are held by step(),
    // which reads them from the record.
    def.fixedRotation = settings.constraints.freezeRotation;
    def.linearDamping = settings.linearDamping;
    def.angularDamping = settings.angularDamping;
    detail::BodyRecord record;
    record.key = key;
    record.body = impl_->world.CreateBody(&def);
    record.fixedMass = settings.mass;
    record.constraints = settings.constraints;
    // The body has no fixtures yet, so a dynamic one starts at its fixed mass, or at 1 kg when
    // none is set.
    impl_->applyMass(impl_->bodies.emplace(key, std::move(record)).first->second);
    return true;
}

void World::removeBody(BodyKey key) {
    detail::BodyRecord* record = impl_->body(key);
    // An unknown key is ignored without a warning, so removing a body twice does no harm.
    if (record == nullptr) return;
    for (const ColliderKey collider : record->colliders) {
        if (detail::ColliderRecord* c = impl_->collider(collider)) impl_->destroyFixturesSilently(*c);
        impl_->colliders.erase(collider);
    }
    // Destroying a body ends its touching contacts through the listener; muting keeps those ends
    // from being recorded.
    impl_->recorder.setMuted(true);
    impl_->world.DestroyBody(record->body);
    impl_->recorder.setMuted(false);
    // Erased last, because record points into this map and is used up to the line above.
    impl_->bodies.erase(key);
}

bool World::hasBody(BodyKey key) const { return impl_->body(key) != nullptr; }

void World::setBodyEnabled(BodyKey key, bool enabled) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setBodyEnabled", key);
    // Without this early return, disabling a body twice would silence its colliders again.
    if (record->body->IsEnabled() == enabled) return;
    // Disabling destroys the body's contacts, which would otherwise be reported as ends. Muting
    // stops new events, and silence() below then deals with each collider.
    impl_->recorder.setMuted(true);
    record->body->SetEnabled(enabled);
    impl_->recorder.setMuted(false);
    if (!enabled) {
        for (const ColliderKey collider : record->colliders) {
            if (detail::ColliderRecord* c = impl_->collider(collider)) impl_->silence(*c);
        }
    }
}

bool World::bodyEnabled(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    return record != nullptr && record->body->IsEnabled();
}

BodyType World::bodyType(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    // Static is also the answer for an unknown key; hasBody() tells the two cases apart.
    return record == nullptr ? BodyType::Static : detail::fromB2(record->body->GetType());
}

void World::setBodyType(BodyKey key, BodyType type) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setBodyType", key);
    // An unchanged type must not reach the rebuild below, which replaces every fixture on the
    // body.
    if (record->body->GetType() == detail::toB2(type)) return;
    // Box2D drops the body's contacts here but would look for new ones only
    // after the next step, leaving a step in which a touching pair seems to
    // have parted. New fixtures are matched at the start of the next step;
    // the ledger cancels each end whose pair begins again then.
    record->body->SetType(detail::toB2(type));
    for (const ColliderKey collider : record->colliders) {
        detail::ColliderRecord* c = impl_->collider(collider);
        // A collider without fixtures stays that way; creating them here would bring it into the
        // simulation as a side effect of the type change.
        if (c == nullptr || c->fixtures.empty()) continue;
        impl_->destroyFixtures(*c);
        impl_->createFixtures(*c);
    }
    // Comes last because both the type change and the new fixtures make Box2D recompute the mass
    // from the shapes, which discards a fixed one.
    impl_->applyMass(*record);
}

Pose World::pose(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return Pose{};
    return Pose{detail::fromB2(record->body->GetPosition()), record->body->GetAngle()};
}

void World::setPose(BodyKey key, const Pose& pose) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setPose", key);
    // Velocity is left alone, so the solver sees no speed from the jump itself.
    record->body->SetTransform(detail::toB2(pose.position), pose.angle);
}

Vec2 World::velocity(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    return record == nullptr ? Vec2{} : detail::fromB2(record->body->GetLinearVelocity());
}

void World::setVelocity(BodyKey key, Vec2 velocity) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setVelocity", key);
    record->body->SetLinearVelocity(detail::toB2(velocity));
}

float World::angularVelocity(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    return record == nullptr ? 0.0f : record->body->GetAngularVelocity();
}

void World::setAngularVelocity(BodyKey key, float radiansPerSecond) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setAngularVelocity", key);
    record->body->SetAngularVelocity(radiansPerSecond);
}

void World::applyImpulse(BodyKey key, Vec2 impulse) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("applyImpulse", key);
    // The velocity changes at once by impulse over mass: (6, 0) on a 2 kg body adds 3 m/s along x.
    // Box2D ignores the call for bodies that are not dynamic.
    record->body->ApplyLinearImpulseToCenter(detail::toB2(impulse), true);
}

void World::applyForce(BodyKey key, Vec2 force) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("applyForce", key);
    // Forces add up until the next step, and Box2D clears them after it, so a lasting push must be
    // applied before each step. 10 N on 2 kg over a 0.02 s step adds 0.1 m/s before damping.
    record->body->ApplyForceToCenter(detail::toB2(force), true);
}

float World::gravityScale(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    return record == nullptr ? 0.0f : record->body->GetGravityScale();
}

void World::setGravityScale(BodyKey key, float scale) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setGravityScale", key);
    record->body->SetGravityScale(scale);
}

float World::mass(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    return record == nullptr ? 0.0f : record->body->GetMass();
}

void World::setMass(BodyKey key, float mass) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setMass", key);
    // NaN or infinity would spread through the solver into positions, so the old mass stays.
    if (!std::isfinite(mass)) {
        log::error("physics: mass must be a finite number; kept " + std::to_string(record->body->GetMass()));
        return;
    }
    record->fixedMass = mass > 0.0f ? mass : 0.0f;
    // Goes back to the shapes' own figures first, so that applyMass() scales from them and not
    // from the previous fixed mass. Without it, a body fixed at 5 kg and then set to 0 would stay
    // at 5 kg.
    record->body->ResetMassData();
    impl_->applyMass(*record);
}

void World::setLinearDamping(BodyKey key, float damping) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setLinearDamping", key);
    record->body->SetLinearDamping(damping);
}

Constraints World::constraints(BodyKey key) const {
    const detail::BodyRecord* record = impl_->body(key);
    return record == nullptr ? Constraints{} : record->constraints;
}

void World::setConstraints(BodyKey key, const Constraints& constraints) {
    detail::BodyRecord* record = impl_->body(key);
    if (record == nullptr) return unknownBody("setConstraints", key);
    record->constraints = constraints;
    // SetFixedRotation also zeroes the spin and resets the mass data, so the mass rule is applied
    // again. Changes to the position axes need no call here, as the next step reads them from the
    // record.
    if (record->body->IsFixedRotation() != constraints.freezeRotation) {
        record->body->SetFixedRotation(constraints.freezeRotation);
        impl_->applyMass(*record);
    }
}

void World::step(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    // Nothing runs then, not even the overlap query.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;

    // Box2D has no per-axis lock: a frozen axis keeps its place and loses its
    // speed across the step, whatever the solver did to it.
    struct Held {
        b2Body* body;
        b2Vec2 position;
        Constraints constraints;
    };
    std::vector<Held> held;
    for (auto& [key, record] : impl_->bodies) {
        const Constraints& c = record.constraints;
        if (!c.freezePositionX && !c.freezePositionY) continue;
        // Box2D's solver pushes only enabled dynamic bodies, so no others are held.
        if (record.body->GetType() != b2_dynamicBody || !record.body->IsEnabled()) continue;
        b2Vec2 v = record.body->GetLinearVelocity();
        if (c.freezePositionX) v.x = 0.0f;
        if (c.freezePositionY) v.y = 0.0f;
        // Clearing the speed before the step keeps the body from carrying old motion on a frozen
        // axis into its collisions. Gravity and contacts can still add some during the step, hence
        // the second pass below.
        record.body->SetLinearVelocity(v);
        held.push_back(Held{record.body, record.body->GetPosition(), c});
    }

    // The recorder's callbacks run inside this call. The body pointers in held stay valid only
    // because no body is destroyed during it.
    impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);

    for (const Held& h : held) {
        b2Vec2 p = h.body->GetPosition();
        b2Vec2 v = h.body->GetLinearVelocity();
        // A body frozen in x at 3 that the solver pushed to 3.2 with a speed of 4 goes back to 3
        // and 0, while its y motion is kept.
        if (h.constraints.freezePositionX) {
            p.x = h.position.x;
            v.x = 0.0f;
        }
        if (h.constraints.freezePositionY) {
            p.y = h.position.y;
            v.y = 0.0f;
        }
        // SetTransform also updates the fixtures in the broad phase, so it is skipped when the
        // body has not left its place.
        if (p.x != h.body->GetPosition().x || p.y != h.body->GetPosition().y) {
            h.body->SetTransform(p, h.body->GetAngle());
        }
        h.body->SetLinearVelocity(v);
    }

    // Runs after the frozen axes are restored, so the overlaps match the positions that callers
    // will read.
    impl_->ledger.replaceTrackedOverlaps(
        detail::findNonDynamicTriggerOverlaps(impl_->world, impl_->colliders, impl_->layers));
}

std::vector<PairEvent> World::takeContacts() { return impl_->ledger.take(); }

bool World::touching(ColliderKey a, ColliderKey b) const { return impl_->ledger.touching(a, b); }

std::size_t World::bodyCount() const { return impl_->bodies.size(); }
std::size_t World::colliderCount() const { return impl_->colliders.size(); }

}  // namespace platform::physics
