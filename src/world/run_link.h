#pragma once
// How the world's components reach the run they belong to: the player
// controller on the object "player" and the progress store.
//
// The controller is looked up by name once and kept as a handle; a handle that
// reads empty (the player is gone, or was not there yet) is looked up again. The
// values themselves (distance, blocked, dead, slow-down) are read afresh every
// time they are asked for, never kept across frames.
//
//   class tileSpeed : public platform::Component {
//       RunLink run_{*this};
//       void update() override { float v = run_.bandSpeed(); ... }
//   };

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/store/prefs_store.h"

namespace game {

class move_sc;

class RunLink {
public:
    explicit RunLink(const platform::Component& owner) : owner_(&owner) {}

    // The player controller, or nullptr in a scene without one.
    move_sc* player();
    // The progress store, or nullptr in an engine without one.
    platform::PrefsStore* store() const;

    // The run's distance rounded to whole metres (0 without a player).
    int distance();
    // "slowDown" reads 1 (the slow-down power-up is on).
    bool slowDown() const;
    // The schedule's speed for this frame, and the moving land piece's.
    float bandSpeed();
    float landSpeed();

private:
    const platform::Component* owner_;
    platform::Ref<move_sc> player_;
};

}  // namespace game
