/*
 * Finds the player's controller through its tag, asks it whether this hazard's contact counts, and
 * only then passes the contact to the interstitial counter.
 */
#include "world/hazards/ad_counter.h"

#include "hub/ads/interstitial_ad_manager.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "run/move_sc.h"

namespace game {

void countHazardContactWithPlayer(const platform::Component& hazard) {
    platform::GameObject* playerObject = hazard.findWithTag("Player");
    const move_sc* player = playerObject != nullptr ? playerObject->getComponent<move_sc>() : nullptr;
    if (player == nullptr) {
        platform::log::warning(hazard.typeName() + ": no player controller on the object tagged \"Player\"; the contact is not counted");
        return;
    }
    // The controller is asked about this particular hazard object, because its present state may
    // already reflect the same contact.
    if (!player->contactCountsForAds(hazard.gameObject())) return;
    hub::countFatalContactForInterstitial(hazard.engine());
}

}  // namespace game
