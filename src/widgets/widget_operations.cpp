#include "widgets/widget_operations.h"

#include "platform/scene_file/operation_table.h"
#include "widgets/run_widgets.h"

namespace widgets {

void registerWidgetOperations(platform::scene_file::OperationTable& table) {
    // The music button of a run without a tile stream.
    table.add("MusicSwitch", "toggle", &MusicSwitch::toggle);
}

}  // namespace widgets
