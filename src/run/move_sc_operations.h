#pragma once
// The operations of the player controller that the run's controls call by
// name from the screen files ("move_sc.pasueScene"), and the console's `call`.

namespace platform::scene_file {
class OperationTable;
}

namespace game {

void registerMoveScOperations(platform::scene_file::OperationTable& table);

}  // namespace game
