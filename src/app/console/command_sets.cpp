/*
 * Fills one registry from five command sets; an earlier set keeps a contested name.
 */
#include "app/console/command_sets.h"

namespace app::console {

void addAllCommands(CommandRegistry& registry) {
    addCoreCommands(registry);
    addUiCommands(registry);
    addAdCommands(registry);
    addCallCommands(registry);
    addBotCommands(registry);
}

}  // namespace app::console
