#pragma once
// The game widgets' operations that controls call by name ("MusicSwitch.toggle").

namespace platform::scene_file {
class OperationTable;
}

namespace widgets {

void registerWidgetOperations(platform::scene_file::OperationTable& table);

}  // namespace widgets
