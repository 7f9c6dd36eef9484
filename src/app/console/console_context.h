#pragma once
// What a console command can reach: the engine (scenes, clocks, services), the
// store, the input state, and the frame loop.

#include <cstdint>
#include <functional>

namespace platform {
class Engine;
class PrefsStore;
}  // namespace platform

namespace platform::input {
class Keys;
class Pointer;
}  // namespace platform::input

namespace app::console {

class CommandRegistry;

struct ConsoleContext {
    platform::Engine& engine;
    platform::PrefsStore& store;
    platform::input::Keys& keys;
    platform::input::Pointer& pointer;
    // Runs up to `count` frames and returns how many ran: fewer when the game
    // asked to quit on the way.
    std::function<std::uint64_t(std::uint64_t count)> runFrames;
    // The fixed frame time of the headless game ("seconds S" runs S / this frames).
    double frameSeconds = 1.0 / 60.0;
    const CommandRegistry* registry = nullptr;
    // Set by "quit"; the console stops reading after the answer.
    bool quitRequested = false;
    // Asked before every line: true ends the console (SIGTERM, say).
    std::function<bool()> stopRequested;
};

}  // namespace app::console
