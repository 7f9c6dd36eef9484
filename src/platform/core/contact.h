#pragma once
// What a component learns about a trigger or collision contact. The physics
// layer buffers contacts during its step and hands them out afterwards, so a
// Contact carries its data with it: the other object may be gone by the time
// a later handler runs, but its tag and sorting order were copied when the
// contact was made.

#include <string>

#include "platform/core/ref.h"

namespace platform {

class GameObject;

struct Contact {
    Ref<GameObject> other;          // the other collider's object (empty once destroyed)
    std::string otherTag;           // its tag when the contact happened ("Player", "nut", ...)
    int otherSortingOrder = 0;      // sorting order of the other object's sprite (0 without one)
    const void* otherCollider = nullptr;  // opaque: the physics layer's own collider, for its use only
};

enum class ContactEvent { triggerEnter, triggerExit, collisionEnter, collisionExit };

}  // namespace platform
