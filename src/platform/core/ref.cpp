/*
 * Hands out slot ids for objects, reusing released slots through a free list threaded through the
 * slots themselves. Each release changes the slot's generation, so older ids stop matching.
 */
#include "platform/core/ref.h"

namespace platform::detail {

HandleTable::Id HandleTable::acquire(Referable* target) {
    std::uint32_t index = 0;
    // UINT32_MAX marks an empty free list.
    if (freeHead_ != UINT32_MAX) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.target = target;
    ++live_;
    return {index, slot.generation};
}

void HandleTable::release(Id id) {
    // A stale id, such as one released twice, is ignored and cannot free the slot's next user.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    Slot& slot = slots_[id.index];
    slot.target = nullptr;
    // Generation 0 is reserved for "never set", so the counter skips it on wrap-around.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    slot.nextFree = freeHead_;
    freeHead_ = id.index;
    --live_;
}

}  // namespace platform::detail
