/*
 * Enters two methods of the rewarded ad component in the operation table, under the component and
 * method names that controls use to call them.
 */
#include "hub/ads/ad_operations.h"

#include "hub/ads/rewarded_ad_script.h"
#include "platform/scene_file/operation_table.h"

namespace game::hub {

void registerAdOperations(platform::scene_file::OperationTable& table) {
    // The continue offer's video for diamonds.
    table.add("rewardedAdScript", "UserChoseToWatchAd", &rewardedAdScript::UserChoseToWatchAd);
    table.add("rewardedAdScript", "loadRewardad", &rewardedAdScript::loadRewardad);
}

}  // namespace game::hub
