#pragma once
// The runner's command line:
//   runner [--headless] [--frames N] [--script FILE|-] [--data-dir DIR]
//          [--seed N] [--scene NAME] [--screenshot FILE.png] [--size WxH] [--lang CODE]
//          [--bot] [--safe-area L,T,R,B]

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    // Frames to run before quitting (headless without a script, or windowed);
    // with a script, frames run before its first command.
    std::optional<std::uint64_t> frames;
    // Console commands from a file, or from standard input for "-".
    std::optional<std::string> script;
    std::filesystem::path dataDir;
    std::optional<std::uint64_t> seed;
    std::string scene = "main";
    // The last frame as a PNG, drawn when the run ends (headless: by the software
    // renderer, without a display).
    std::optional<std::filesystem::path> screenshot;
    // Pixels of the window when it opens, or of the headless picture.
    int width = 1280;
    int height = 720;
    // The device language ("de"), instead of the one of the locale.
    std::optional<std::string> language;
    // The game server's base address: --server, else $RUNNER_SERVER_URL, else the
    // embedded server's default on loopback.
    std::string serverAddress = "http://127.0.0.1:8765";
    // The autopilot plays the runs (world/levels/bot.h); the console's "bot on|off" switches it.
    bool bot = false;
    // Pixels at the left, top, right and bottom edges that controls keep clear of
    // (a notch, rounded corners): --safe-area, else $RUNNER_SAFE_AREA, else none.
    std::array<int, 4> safeArea{0, 0, 0, 0};
    bool help = false;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the line was understood
    std::string warning;  // something ignored that the game can run without (logged)
};

// `environment` looks up a variable (getenv in the app, a table in tests).
using Environment = std::optional<std::string> (*)(const char* name);

ParsedOptions parseOptions(const std::vector<std::string>& arguments, Environment environment);

// $XDG_DATA_HOME/runner, else $HOME/.local/share/runner, else ./runner-data.
std::filesystem::path defaultDataDir(Environment environment);

std::string usage();

}  // namespace app
