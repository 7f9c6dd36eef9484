#pragma once
// The hub's operations that its controls call by name ("repeatingBGStart.buyworld1").

namespace platform::scene_file {
class OperationTable;
}

namespace game::hub {

void registerHubOperations(platform::scene_file::OperationTable& table);

}  // namespace game::hub
