#pragma once
// The operator's commands: the news version, the suggestions, one account's
// deletion or export, the database check. Each prints to `out` and returns the
// process's exit status.

#include <ostream>

#include "server/admin/command_line.h"
#include "server/storage/storage.h"

namespace server::admin {

int runAdminCommand(const CommandLine& line, storage::Storage& storage, std::ostream& out, std::ostream& err);

}  // namespace server::admin
