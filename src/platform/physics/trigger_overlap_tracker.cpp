// Finds the trigger contacts Box2D leaves out: a trigger on a kinematic or
// static body meeting another non-dynamic body (a tile's end marker reaching
// the fixed check object, a hazard riding its tile into an activation zone).

#include "platform/physics/world_impl.h"

namespace platform::physics::detail {
namespace {

class OverlapQuery final : public b2QueryCallback {
public:
    OverlapQuery(const b2Fixture& trigger, const ColliderRecord& owner, const LayerMatrix& layers,
                 std::vector<std::pair<ColliderRef, ColliderRef>>& found)
        : trigger_(trigger), owner_(owner), layers_(layers), found_(found) {}

    bool ReportFixture(b2Fixture* other) override {
        const b2Body* otherBody = other->GetBody();
        const b2Body* ownBody = trigger_.GetBody();
        // Same body: never a contact. Dynamic body: Box2D reports it itself.
        if (otherBody == ownBody || otherBody->GetType() == b2_dynamicBody) return true;
        const ColliderRecord* record = recordOf(other);
        if (record == nullptr || record->key == owner_.key) return true;
        if (!layers_.collide(owner_.settings.layer, record->settings.layer)) return true;
        if (b2TestOverlap(trigger_.GetShape(), 0, other->GetShape(), 0, ownBody->GetTransform(),
                          otherBody->GetTransform())) {
            found_.emplace_back(owner_.ref(), record->ref());
        }
        return true;
    }

private:
    const b2Fixture& trigger_;
    const ColliderRecord& owner_;
    const LayerMatrix& layers_;
    std::vector<std::pair<ColliderRef, ColliderRef>>& found_;
};

}  // namespace

std::vector<std::pair<ColliderRef, ColliderRef>> findNonDynamicTriggerOverlaps(
    const b2World& world, const std::map<ColliderKey, ColliderRecord>& colliders, const LayerMatrix& layers) {
    std::vector<std::pair<ColliderRef, ColliderRef>> found;
    for (const auto& [key, record] : colliders) {
        if (!record.settings.isTrigger || record.fixtures.empty()) continue;
        const b2Body* body = record.fixtures.front()->GetBody();
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        for (const b2Fixture* fixture : record.fixtures) {
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            OverlapQuery query(*fixture, record, layers, found);
            world.QueryAABB(&query, box);
        }
    }
    return found;
}

}  // namespace platform::physics::detail
