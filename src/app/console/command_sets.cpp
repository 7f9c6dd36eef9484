#include "app/console/command_sets.h"

namespace app::console {

void addAllCommands(CommandRegistry& registry) {
    addCoreCommands(registry);
    addUiCommands(registry);
    addAdCommands(registry);
    // Later sets (pointer, widgets, the bot) join here.
}

}  // namespace app::console
