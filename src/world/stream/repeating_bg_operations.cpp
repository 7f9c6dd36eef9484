#include "world/stream/repeating_bg_operations.h"

#include "platform/scene_file/operation_table.h"
#include "world/stream/repeating_bg.h"

namespace game {

void registerRepeatingBgOperations(platform::scene_file::OperationTable& table) {
    // The music button of a world with a level: mutes and unmutes the stream's music.
    table.add("repeatingBG", "stopMusic", &repeatingBG::stopMusic);
}

}  // namespace game
