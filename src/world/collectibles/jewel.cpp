/*
 * Adds one diamond to the progress store on the player's touch and shows the resulting total on
 * the player's counter.
 */
#include "world/collectibles/jewel.h"

#include "platform/core/log.h"
#include "progress/namespaced_keys.h"
#include "run/move_sc.h"

namespace game {

void jewel::onTriggerEnter(const platform::Contact& contact) {
    if (contact.otherTag == "Player") {
        if (platform::PrefsStore* keys = run_.store()) {
            jewelPoints = progress::addLive(*keys, progress::Quantity::diamonds, 1);
            // The diamond is already stored here, so a missing player or counter only leaves the
            // display unrefreshed.
            if (move_sc* player = run_.player())
                if (auto* counter = player->jewelScoreText.get()) counter->setText(std::to_string(jewelPoints));
        } else {
            platform::log::error("jewel: no progress store; the diamond is lost");
        }
    }
    if (contact.otherTag == "deathPoint") destroy(gameObject());
}

}  // namespace game
