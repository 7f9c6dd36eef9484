// runner: the game. See app_options.h for the command line.

#include "app/app_options.h"
#include "app/game_app.h"
#include "platform/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// An unset variable gives nullopt and one set to nothing gives an empty string, so the option
// parser can tell them apart.
std::optional<std::string> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// One old log is kept beside the current one; older ones go.
void openDebugLog(const std::filesystem::path& dataDir) {
    constexpr std::uintmax_t maxLogBytes = 4 * 1024 * 1024;
    const std::filesystem::path file = dataDir / "runner.log";
    std::error_code ec;
    // When the file is missing, file_size returns the largest uintmax_t, which would pass the size
    // test; checking ec afterwards stops that. The order matters, as the call is what sets ec.
    if (std::filesystem::file_size(file, ec) > maxLogBytes && !ec) {
        std::filesystem::path previous = file;
        previous += ".1";
        // Replaces an earlier runner.log.1. If the rename fails, the result is ignored and logging
        // goes on in the large file.
        std::filesystem::rename(file, previous, ec);
    }
    platform::log::openFile(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParsedOptions parsed = app::parseOptions(arguments, fromEnvironment);
    if (!parsed.error.empty()) {
        std::cerr << "runner: " << parsed.error << "\n" << app::usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usage();
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(parsed.options.dataDir, ec);
    if (ec) platform::log::error("cannot create the data folder " + parsed.options.dataDir.string() + ": " + ec.message());
    openDebugLog(parsed.options.dataDir);
    if (!parsed.warning.empty()) platform::log::warning(parsed.warning);
    app::installStopSignals();

    int status = 0;
    {
        // The inner block destroys the game before the log is closed, so messages from its
        // teardown still reach the file.
        app::GameApp game(parsed.options);
        status = game.run();
    }
    platform::log::closeFile();
    return status;
}
