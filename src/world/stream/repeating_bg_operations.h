#pragma once
// The tile stream's operations that controls call by name ("repeatingBG.stopMusic").

namespace platform::scene_file {
class OperationTable;
}

namespace game {

void registerRepeatingBgOperations(platform::scene_file::OperationTable& table);

}  // namespace game
