// Hands the contacts of the last physics step to the components of both
// objects. The world is settled by now, so handlers may change it freely:
// disabling a collider or destroying an object silences its later contacts,
// and objects made by a handler join the next step.

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_module.h"

namespace platform::physics {
namespace {

// Destruction waits for the end of the frame, but an object on its way out
// (or inside a subtree on its way out) takes part in no further contact.
bool leaving(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->destroyRequested()) return true;
    }
    return false;
}

platform::ContactEvent kindOf(const PairEvent& e) {
    const bool began = e.phase == ContactPhase::Began;
    if (e.trigger) return began ? platform::ContactEvent::triggerEnter : platform::ContactEvent::triggerExit;
    return began ? platform::ContactEvent::collisionEnter : platform::ContactEvent::collisionExit;
}

}  // namespace

void PhysicsModule::dispatchContacts(Engine& /*engine*/) {
    const std::vector<PairEvent> events = world_.takeContacts();
    for (const PairEvent& e : events) {
        // A collider disabled, reshaped into a trigger or removed by an
        // earlier handler is no longer the one that touched.
        if (!world_.isCurrent(e.a, e.generationA) || !world_.isCurrent(e.b, e.generationB)) continue;
        const auto a = colliders_.find(e.a);
        const auto b = colliders_.find(e.b);
        if (a == colliders_.end() || b == colliders_.end()) continue;
        Collider2D& colliderA = *a->second.component;
        Collider2D& colliderB = *b->second.component;
        GameObject& objectA = colliderA.gameObject();
        GameObject& objectB = colliderB.gameObject();
        if (leaving(objectA) || leaving(objectB)) continue;

        // Each side learns about the other as it is now, before either
        // handler has run (the second handler must not see what the first
        // one did to the other object's tag or sprite).
        const Contact forA{objectB.ref(), objectB.tag(), sortingOrderOf_(objectB), &colliderB};
        const Contact forB{objectA.ref(), objectA.tag(), sortingOrderOf_(objectA), &colliderA};
        const platform::ContactEvent kind = kindOf(e);

        // Both sides hear the same contact, even when the first handler asks
        // to destroy the other object (that takes effect at the end of the
        // frame). A trigger hears first what entered it: a hazard counts the
        // player's touch before the player reacts to the hazard.
        const bool triggerFirstIsB = e.trigger && colliderB.isTrigger() && !colliderA.isTrigger();
        if (triggerFirstIsB) {
            objectB.dispatchContact(kind, forB);
            objectA.dispatchContact(kind, forA);
        } else {
            objectA.dispatchContact(kind, forA);
            objectB.dispatchContact(kind, forB);
        }
    }
}

}  // namespace platform::physics
