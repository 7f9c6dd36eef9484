#pragma once
// Every command the console knows. Each set lives in its own file with its own
// add function; addAllCommands calls them in turn, so a new set is one file
// and one line in command_sets.cpp.

#include "app/console/command_registry.h"

namespace app::console {

// load, frames, seconds, key, pref get/set/sets, dump, quit, help.
void addCoreCommands(CommandRegistry& registry);
// tap, click, type, select, pointer down/up/move (ui_commands.cpp).
void addUiCommands(CommandRegistry& registry);
// ad status, ad close, ad wait (ad_commands.cpp).
void addAdCommands(CommandRegistry& registry);

// call COMPONENT.OPERATION [ARG] (call_commands.cpp).
void addCallCommands(CommandRegistry& registry);

// bot on, bot off, bot (bot_commands.cpp).
void addBotCommands(CommandRegistry& registry);

void addAllCommands(CommandRegistry& registry);

}  // namespace app::console
