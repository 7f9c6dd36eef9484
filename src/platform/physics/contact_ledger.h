#pragma once
// The touching state of every collider pair, and the events to hand out after
// the step. Box2D reports fixture pairs (a capsule is three fixtures) and the
// overlap tracker reports the trigger pairs Box2D never sees; the ledger counts
// both per collider pair, so a pair enters when its first touch begins and
// exits when its last touch ends, once each, whatever the sources.
//
// Nothing here touches the world: the ledger is fed from inside Box2D's
// callbacks, where the world may not change.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/physics_types.h"

namespace platform::physics {

struct ColliderRef {
    ColliderKey key = 0;
    std::uint32_t generation = 0;
};

class ContactLedger {
public:
    // One solver contact (a fixture pair) of colliders `a` and `b` began or
    // ended touching.
    void solverBegan(ColliderRef a, ColliderRef b, bool trigger);
    void solverEnded(ColliderRef a, ColliderRef b);

    // The complete list of pairs the overlap tracker finds touching now. Pairs
    // it reported before and no longer does stop being tracked.
    void replaceTrackedOverlaps(const std::vector<std::pair<ColliderRef, ColliderRef>>& touching);

    // Drops every pair of the collider and every event not yet taken that
    // names it, without an exit: a removed or disabled collider goes silent.
    void forget(ColliderKey key);

    // The events since the last call, in the order they happened.
    std::vector<PairEvent> take();

    bool touching(ColliderKey a, ColliderKey b) const;
    std::size_t touchingPairCount() const { return pairs_.size(); }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    using PairKey = std::pair<ColliderKey, ColliderKey>;
    struct PairState {
        // The refs at the first touch. Generations only change through
        // forget(), which drops the pair, so these stay current.
        ColliderRef first;
        ColliderRef second;
        int solverContacts = 0;
        bool tracked = false;
        bool trigger = false;
        bool touching() const { return solverContacts > 0 || tracked; }
    };

    static PairKey keyOf(ColliderKey a, ColliderKey b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    static std::pair<ColliderRef, ColliderRef> ordered(ColliderRef a, ColliderRef b) {
        return a.key < b.key ? std::pair{a, b} : std::pair{b, a};
    }

    void touchBegan(ColliderRef a, ColliderRef b, bool trigger, bool tracked);
    void touchEnded(const PairKey& key, bool tracked);
    void emit(const PairState& pair, ContactPhase phase);

    std::map<PairKey, PairState> pairs_;
    std::vector<PairEvent> pending_;
};

}  // namespace platform::physics
