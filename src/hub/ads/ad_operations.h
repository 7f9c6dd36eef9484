#pragma once
// The ad components' operations that controls call by name ("rewardedAdScript.UserChoseToWatchAd").

namespace platform::scene_file {
class OperationTable;
}

namespace game::hub {

void registerAdOperations(platform::scene_file::OperationTable& table);

}  // namespace game::hub
