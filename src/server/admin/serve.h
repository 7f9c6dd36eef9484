#pragma once
// Runs the game server until SIGTERM or SIGINT, then stops gracefully: no new
// connections, the requests under way finish, the database closes.

#include "server/admin/command_line.h"

namespace server::admin {

int serve(const CommandLine& line);

}  // namespace server::admin
