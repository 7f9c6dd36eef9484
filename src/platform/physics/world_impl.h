#pragma once
// Private state of the physics world (includes Box2D). Records live in
// std::map nodes, whose addresses never move, so a fixture's user data can
// point at its collider's record.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/contact_ledger.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"

namespace platform::physics {

namespace detail {

struct BodyRecord {
    BodyKey key = 0;
    b2Body* body = nullptr;
    float fixedMass = 0.0f;  // zero: the shapes decide
    Constraints constraints;
    std::vector<ColliderKey> colliders;
};

struct ColliderRecord {
    ColliderKey key = 0;
    BodyKey body = 0;
    ColliderSettings settings;
    bool enabled = true;
    std::uint32_t generation = 0;
    std::vector<b2Fixture*> fixtures;  // empty while disabled

    ColliderRef ref() const { return ColliderRef{key, generation}; }
};

inline ColliderRecord* recordOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
}

inline b2Vec2 toB2(Vec2 v) { return b2Vec2(v.x, v.y); }
inline Vec2 fromB2(const b2Vec2& v) { return Vec2{v.x, v.y}; }

b2BodyType toB2(BodyType type);
BodyType fromB2(b2BodyType type);

// Trigger pairs between two non-dynamic bodies that overlap now: Box2D makes
// no contacts for them, so they are found by querying the broadphase around
// every such trigger and testing the real shapes.
std::vector<std::pair<ColliderRef, ColliderRef>> findNonDynamicTriggerOverlaps(
    const b2World& world, const std::map<ColliderKey, ColliderRecord>& colliders, const LayerMatrix& layers);

// Feeds Box2D's contact callbacks into the ledger and filters pairs by layer.
class ContactRecorder final : public b2ContactListener, public b2ContactFilter {
public:
    ContactRecorder(ContactLedger& ledger, const LayerMatrix& layers) : ledger_(ledger), layers_(layers) {}

    // While muted, contact ends caused by removing fixtures are not recorded:
    // the caller forgets the collider's pairs itself.
    void setMuted(bool muted) { muted_ = muted; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    ContactLedger& ledger_;
    const LayerMatrix& layers_;
    bool muted_ = false;
};

}  // namespace detail

struct World::Impl {
    explicit Impl(Vec2 gravity);

    detail::BodyRecord* body(BodyKey key);
    const detail::BodyRecord* body(BodyKey key) const;
    detail::ColliderRecord* collider(ColliderKey key);
    const detail::ColliderRecord* collider(ColliderKey key) const;

    void createFixtures(detail::ColliderRecord& record);
    // Silently: the collider's pairs are forgotten and its generation moves on.
    void destroyFixturesSilently(detail::ColliderRecord& record);
    // With the usual contact ends (a reshape that needs new fixtures).
    void destroyFixtures(detail::ColliderRecord& record);
    void silence(detail::ColliderRecord& record);
    void applyMass(detail::BodyRecord& record);
    void refilter(const detail::ColliderRecord& record);

    b2World world;
    LayerMatrix layers;
    ContactLedger ledger;
    detail::ContactRecorder recorder{ledger, layers};
    std::map<BodyKey, detail::BodyRecord> bodies;
    std::map<ColliderKey, detail::ColliderRecord> colliders;
    std::uint32_t nextGeneration = 1;
};

}  // namespace platform::physics
