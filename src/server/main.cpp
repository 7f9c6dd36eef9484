// runner-server: the game server, and the operator's commands on its database.

#include <iostream>
#include <string>
#include <vector>

#include "server/admin/admin_commands.h"
#include "server/admin/command_line.h"
#include "server/admin/serve.h"
#include "server/core/log.h"
#include "server/storage/storage.h"

// Turns the arguments into one command and its exit status. A command line that does not parse
// gives 2 with the usage on the error stream, while help prints the same text to standard output
// and gives 0. Serve is dispatched before any storage is opened here; the remaining commands share
// the one opened below.
int main(int argc, char** argv) {
    using namespace server;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const admin::ParseResult parsed = admin::parseCommandLine(arguments);
    if (!parsed.commandLine) {
        std::cerr << "runner-server: " << parsed.error << "\n" << admin::usageText();
        return 2;
    }
    const admin::CommandLine& line = *parsed.commandLine;
    if (line.command == admin::Command::help) {
        std::cout << admin::usageText();
        return 0;
    }
    if (line.command == admin::Command::serve) return admin::serve(line);
    // A storage::Error from opening or from the command itself becomes status 1.
    try {
        storage::Options options;
        options.create = line.create;
        const auto storage = storage::Storage::open(line.database, options);
        return admin::runAdminCommand(line, *storage, std::cout, std::cerr);
    } catch (const storage::Error& e) {
        std::cerr << "runner-server: " << e.what() << "\n";
        return 1;
    }
}
