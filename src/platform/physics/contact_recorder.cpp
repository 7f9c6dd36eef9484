/*
 * Translates Box2D's fixture callbacks into collider pairs for the ledger, and answers from the
 * layer matrix whether two fixtures may touch at all. Fixtures without a collider record are left
 * out of both.
 */
#include "platform/physics/world_impl.h"

namespace platform::physics::detail {

void ContactRecorder::BeginContact(b2Contact* contact) {
    if (muted_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const ColliderRecord* a = recordOf(fa);
    const ColliderRecord* b = recordOf(fb);
    if (a == nullptr || b == nullptr) return;
    // One sensor fixture is enough to make the touch a trigger touch.
    ledger_.solverBegan(a->ref(), b->ref(), fa->IsSensor() || fb->IsSensor());
}

void ContactRecorder::EndContact(b2Contact* contact) {
    if (muted_) return;
    const ColliderRecord* a = recordOf(contact->GetFixtureA());
    const ColliderRecord* b = recordOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    ledger_.solverEnded(a->ref(), b->ref());
}

bool ContactRecorder::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const ColliderRecord* a = recordOf(fixtureA);
    const ColliderRecord* b = recordOf(fixtureB);
    // Without a record there is no layer to look up, so the pair is refused.
    if (a == nullptr || b == nullptr) return false;
    return layers_.collide(a->settings.layer, b->settings.layer);
}

}  // namespace platform::physics::detail
