// The world's colliders (each one or more Box2D fixtures) and the layer matrix.

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/shape_builder.h"
#include "platform/physics/world_impl.h"

namespace platform::physics {
namespace {

// Returns void like the setters, so they can log and leave in one return statement.
void unknownCollider(const char* what, ColliderKey key) {
    log::warning(std::string("physics: ") + what + " on unknown collider " + std::to_string(key));
}

// Checks and logs only; the caller picks the outcome. addCollider falls back to layer 0,
// setColliderLayer leaves the collider as it was.
bool checkedLayer(int layer, ColliderKey key) {
    if (LayerMatrix::valid(layer)) return true;
    log::error("physics: collider " + std::to_string(key) + " asked for layer " + std::to_string(layer) +
               ", outside 0.." + std::to_string(kLayerCount - 1) + "; it stays on its layer");
    return false;
}

}  // namespace

detail::ColliderRecord* World::Impl::collider(ColliderKey key) {
    const auto it = colliders.find(key);
    return it == colliders.end() ? nullptr : &it->second;
}

const detail::ColliderRecord* World::Impl::collider(ColliderKey key) const {
    const auto it = colliders.find(key);
    return it == colliders.end() ? nullptr : &it->second;
}

// Does nothing for an unknown body, a disabled collider or one that already has fixtures, so a
// second call cannot double them. One collider may become several fixtures, one for each primitive
// of its shape.
void World::Impl::createFixtures(detail::ColliderRecord& record) {
    detail::BodyRecord* owner = body(record.body);
    if (owner == nullptr || !record.enabled || !record.fixtures.empty()) return;
    for (const detail::PrimitiveShape& primitive : detail::buildShapes(record.settings.shape)) {
        b2FixtureDef def;
        // Box2D clones the shape in CreateFixture, so a pointer to the loop's temporary is enough.
        def.shape = &primitive.shape();
        // A density of -2 becomes 0, and a fixture of zero density adds no mass.
        def.density = std::max(record.settings.density, 0.0f);
        def.friction = record.settings.friction;
        def.restitution = record.settings.bounciness;
        def.isSensor = record.settings.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
        record.fixtures.push_back(owner->body->CreateFixture(&def));
    }
    // Box2D recomputes the body's mass as fixtures with density are added, so the body's own mass
    // rules go on after the last one.
    applyMass(*owner);
}

// Box2D ends the touching contacts of each fixture it destroys and tells the contact listener, so
// the ends reach the ledger unless the recorder is muted. Clearing the list drops the dangling
// pointers and lets createFixtures run again.
void World::Impl::destroyFixtures(detail::ColliderRecord& record) {
    detail::BodyRecord* owner = body(record.body);
    if (owner == nullptr) return;
    for (b2Fixture* fixture : record.fixtures) owner->body->DestroyFixture(fixture);
    record.fixtures.clear();
    applyMass(*owner);
}

// The muted recorder leaves the collider's pairs in the ledger, so silence has to follow to drop
// them. The mute covers just this removal; left on, it would swallow the ends of other colliders'
// contacts.
void World::Impl::destroyFixturesSilently(detail::ColliderRecord& record) {
    recorder.setMuted(true);
    destroyFixtures(record);
    recorder.setMuted(false);
    silence(record);
}

// The new generation makes references handed out earlier stale. If the record holds 5 and the
// counter stands at 9, the record becomes 9, the counter 10, and isCurrent(key, 5) turns false.
void World::Impl::silence(detail::ColliderRecord& record) {
    ledger.forget(record.key);
    record.generation = nextGeneration++;
}

void World::Impl::refilter(const detail::ColliderRecord& record) {
    for (b2Fixture* fixture : record.fixtures) fixture->Refilter();
}

// Both refusals come before anything is stored, so a failed call leaves the world unchanged. A bad
// layer is no refusal: the collider is added on layer 0.
bool World::addCollider(ColliderKey key, BodyKey body, const ColliderSettings& settings) {
    if (impl_->colliders.count(key) != 0) {
        log::error("physics: collider " + std::to_string(key) + " exists already");
        return false;
    }
    detail::BodyRecord* owner = impl_->body(body);
    if (owner == nullptr) {
        log::error("physics: collider " + std::to_string(key) + " names unknown body " + std::to_string(body));
        return false;
    }
    detail::ColliderRecord record;
    record.key = key;
    record.body = body;
    record.settings = settings;
    if (!checkedLayer(settings.layer, key)) record.settings.layer = 0;
    record.generation = impl_->nextGeneration++;
    // Fixtures must be made from the stored record, not the local one: they keep its address as
    // user data, and the local dies with this call.
    detail::ColliderRecord& stored = impl_->colliders.emplace(key, std::move(record)).first->second;
    owner->colliders.push_back(key);
    impl_->createFixtures(stored);
    return true;
}

void World::removeCollider(ColliderKey key) {
    detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr) return;
    // The fixtures go first, while the record their user data points at still exists; erasing the
    // record comes last.
    impl_->destroyFixturesSilently(*record);
    if (detail::BodyRecord* owner = impl_->body(record->body)) std::erase(owner->colliders, key);
    impl_->colliders.erase(key);
}

bool World::hasCollider(ColliderKey key) const { return impl_->collider(key) != nullptr; }

// An unknown key gives default settings, which look like those of a real collider; hasCollider
// tells the two apart.
ColliderSettings World::colliderSettings(ColliderKey key) const {
    const detail::ColliderRecord* record = impl_->collider(key);
    return record == nullptr ? ColliderSettings{} : record->settings;
}

void World::setColliderEnabled(ColliderKey key, bool enabled) {
    detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr) return unknownCollider("setColliderEnabled", key);
    if (record->enabled == enabled) return;
    if (enabled) {
        // Set before createFixtures, which ignores a disabled record.
        record->enabled = true;
        record->generation = impl_->nextGeneration++;
        impl_->createFixtures(*record);
    } else {
        impl_->destroyFixturesSilently(*record);
        record->enabled = false;
    }
}

bool World::colliderEnabled(ColliderKey key) const {
    const detail::ColliderRecord* record = impl_->collider(key);
    return record != nullptr && record->enabled;
}

void World::setColliderShape(ColliderKey key, const Shape& shape) {
    detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr) return unknownCollider("setColliderShape", key);
    if (record->settings.shape == shape) return;
    // Stored even without fixtures, so a disabled collider gets the new shape when it is enabled.
    record->settings.shape = shape;
    if (record->fixtures.empty()) return;
    detail::BodyRecord* owner = impl_->body(record->body);
    if (detail::reshapeInPlace(record->fixtures, detail::buildShapes(shape))) {
        // Same fixtures, new geometry: the contacts stay and are updated in
        // the next step. Re-placing the body refreshes the broadphase boxes.
        owner->body->ResetMassData();
        // Must follow ResetMassData, which derives the mass from shapes and densities and would
        // overwrite a fixed mass set before it.
        impl_->applyMass(*owner);
        owner->body->SetTransform(owner->body->GetPosition(), owner->body->GetAngle());
        return;
    }
    // Not silent: the generation stays, so references to this collider remain current, and the old
    // contacts end through the recorder.
    impl_->destroyFixtures(*record);
    impl_->createFixtures(*record);
}

void World::setColliderTrigger(ColliderKey key, bool isTrigger) {
    detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr) return unknownCollider("setColliderTrigger", key);
    if (record->settings.isTrigger == isTrigger) return;
    record->settings.isTrigger = isTrigger;
    if (record->fixtures.empty()) return;
    // Unlike a reshape, a switch between solid and trigger forgets the collider's pairs and gives
    // it a new generation, so contacts of the old kind do not carry over.
    impl_->destroyFixturesSilently(*record);
    impl_->createFixtures(*record);
}

void World::setColliderLayer(ColliderKey key, int layer) {
    detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr) return unknownCollider("setColliderLayer", key);
    // The range check runs first, so a bad layer is logged; setting the present layer again costs
    // no refiltering.
    if (!checkedLayer(layer, key) || record->settings.layer == layer) return;
    record->settings.layer = layer;
    impl_->refilter(*record);
}

void World::setColliderMaterial(ColliderKey key, float friction, float bounciness) {
    detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr) return unknownCollider("setColliderMaterial", key);
    // Kept in the settings as well, because fixtures made later take their values from there.
    record->settings.friction = friction;
    record->settings.bounciness = bounciness;
    // Box2D mixes the two sides' values when a contact is made; touching
    // pairs keep the mix they started with.
    for (b2Fixture* fixture : record->fixtures) {
        fixture->SetFriction(friction);
        fixture->SetRestitution(bounciness);
    }
}

// Tells whether a reference noted earlier still means the same live collider. Removing, disabling
// or switching the trigger flag makes it false for good, as the generation has moved on; a
// disabled body makes it false only while it stays disabled.
bool World::isCurrent(ColliderKey key, std::uint32_t generation) const {
    const detail::ColliderRecord* record = impl_->collider(key);
    if (record == nullptr || !record->enabled || record->generation != generation) return false;
    const detail::BodyRecord* owner = impl_->body(record->body);
    return owner != nullptr && owner->body->IsEnabled();
}

// Gives 0 for an unknown collider; the counter starts at 1.
std::uint32_t World::generation(ColliderKey key) const {
    const detail::ColliderRecord* record = impl_->collider(key);
    return record == nullptr ? 0 : record->generation;
}

void World::setLayerCollision(int layerA, int layerB, bool collide) {
    if (!LayerMatrix::valid(layerA) || !LayerMatrix::valid(layerB)) {
        log::error("physics: layer collision between " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " asked for; layers are 0.." + std::to_string(kLayerCount - 1));
        return;
    }
    if (!impl_->layers.set(layerA, layerB, collide)) return;
    // Existing contacts of the two layers are filtered again at the start of
    // the next step (ending them before any collision is resolved), and new
    // pairs are looked for.
    for (const auto& [key, record] : impl_->colliders) {
        if (record.settings.layer == layerA || record.settings.layer == layerB) impl_->refilter(record);
    }
}

bool World::layersCollide(int layerA, int layerB) const { return impl_->layers.collide(layerA, layerB); }

}  // namespace platform::physics
