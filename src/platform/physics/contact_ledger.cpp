/*
 * Reduces many touch reports to one begin and one end per collider pair. Solver contacts are
 * counted and a tracked overlap is a single flag; touchBegan and touchEnded update them in pairs_,
 * and emit queues an event for the first and the last touch. The queue waits in pending_ until
 * take empties it. Pairs are stored with the smaller key first, so the order of the arguments
 * makes no difference.
 */
#include "platform/physics/contact_ledger.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace platform::physics {

void ContactLedger::solverBegan(ColliderRef a, ColliderRef b, bool trigger) {
    touchBegan(a, b, trigger, false);
}

void ContactLedger::solverEnded(ColliderRef a, ColliderRef b) { touchEnded(keyOf(a.key, b.key), false); }

void ContactLedger::replaceTrackedOverlaps(
    const std::vector<std::pair<ColliderRef, ColliderRef>>& touching) {
    std::map<PairKey, std::pair<ColliderRef, ColliderRef>> now;
    for (const auto& [a, b] : touching) now.emplace(keyOf(a.key, b.key), ordered(a, b));

    // Ends first, then begins, each in key order, so the events do not depend
    // on the order in which the tracker happened to find the pairs.
    std::vector<PairKey> ended;
    for (const auto& [key, state] : pairs_) {
        if (state.tracked && now.count(key) == 0) ended.push_back(key);
    }
    for (const PairKey& key : ended) touchEnded(key, true);
    for (const auto& [key, refs] : now) {
        const auto it = pairs_.find(key);
        // A pair the solver already holds also gets its tracked flag here, but touchBegan emits no
        // second begin for it.
        if (it == pairs_.end() || !it->second.tracked) touchBegan(refs.first, refs.second, true, true);
    }
}

void ContactLedger::forget(ColliderKey key) {
    std::erase_if(pairs_, [key](const auto& entry) { return entry.first.first == key || entry.first.second == key; });
    std::erase_if(pending_, [key](const PairEvent& e) { return e.a == key || e.b == key; });
}

std::vector<PairEvent> ContactLedger::take() {
    std::vector<PairEvent> out;
    out.swap(pending_);
    return out;
}

bool ContactLedger::touching(ColliderKey a, ColliderKey b) const {
    const auto it = pairs_.find(keyOf(a, b));
    return it != pairs_.end() && it->second.touching();
}

void ContactLedger::touchBegan(ColliderRef a, ColliderRef b, bool trigger, bool tracked) {
    const auto [first, second] = ordered(a, b);
    auto [it, inserted] = pairs_.try_emplace(PairKey{first.key, second.key});
    PairState& state = it->second;
    // The first touch fixes the refs and the trigger flag until the pair ends. A capsule touching
    // a box with three fixtures raises solverContacts to 3 but emits one begin; the end follows
    // when the count is back at 0 and no tracked overlap remains.
    if (inserted) {
        state.first = first;
        state.second = second;
        state.trigger = trigger;
    }
    if (tracked) {
        state.tracked = true;
    } else {
        ++state.solverContacts;
    }
    if (inserted) emit(state, ContactPhase::Began);
}

void ContactLedger::touchEnded(const PairKey& key, bool tracked) {
    const auto it = pairs_.find(key);
    if (it == pairs_.end()) return;  // forgotten while touching: stays silent
    PairState& state = it->second;
    if (tracked) {
        state.tracked = false;
    } else if (state.solverContacts > 0) {
        --state.solverContacts;
    }
    if (!state.touching()) {
        // Copied because the erase destroys the state that the reference names.
        const PairState last = state;
        pairs_.erase(it);
        emit(last, ContactPhase::Ended);
    }
}

void ContactLedger::emit(const PairState& pair, ContactPhase phase) {
    if (phase == ContactPhase::Began) {
        // A pair that ended and began again before anyone saw the end (its
        // fixtures were rebuilt, its body changed type) never stopped touching
        // for the game: both events cancel.
        const auto last = std::find_if(pending_.rbegin(), pending_.rend(), [&](const PairEvent& e) {
            return e.a == pair.first.key && e.b == pair.second.key;
        });
        // An end with the other trigger flag stays queued, so a collider that changed kind gives,
        // say, a trigger exit and then a collision enter.
        if (last != pending_.rend() && last->phase == ContactPhase::Ended && last->trigger == pair.trigger) {
            // base() lies one element past the one a reverse iterator names. For an end at index
            // 2, last.base() is index 3 and std::next(last).base() is index 2, the one to erase.
            pending_.erase(std::next(last).base());
            return;
        }
    }
    pending_.push_back(PairEvent{pair.first.key, pair.second.key, pair.first.generation,
                                    pair.second.generation, phase, pair.trigger});
}

}  // namespace platform::physics
