// The console's own commands: scenes, frames, keys, the store, the dump.

#include "app/console/command_sets.h"

#include "app/console/console_context.h"
#include "app/console/scene_dump.h"
#include "platform/core/engine.h"
#include "platform/input/keys.h"
#include "platform/store/prefs_store.h"

#include <cmath>
#include <limits>

namespace app::console {
namespace {

// Bounds that keep a typing mistake from freezing the run for hours.
constexpr std::int64_t maxFramesPerCommand = 10'000'000;
// At the usual 1/60 s frame this allows 6,000,000 frames, which stays below maxFramesPerCommand,
// so "seconds" can reach its full range without passing the limit of "frames".
constexpr double maxSecondsPerCommand = 100'000.0;

nlohmann::json clockFields(const ConsoleContext& c) {
    return {{"frame", c.engine.time().frameCount()}, {"time", c.engine.time().timeAsDouble()}};
}

nlohmann::json load(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "load SCENE");
    const std::string name = args.word(0, "scene name");
    // Checked before loading so that a mistyped name and a scene that fails to load give different
    // errors.
    if (!c.engine.scenes().contains(name)) throw CommandError{"no scene named \"" + name + "\""};
    if (!c.engine.scenes().load(name)) throw CommandError{"the scene \"" + name + "\" did not load"};
    return {{"scene", c.engine.scenes().activeName()}, {"index", c.engine.scenes().activeIndex()}};
}

// The clocks are read after the run, so the answer shows where the game stands now. "frames" holds
// how many ran, which is below count when the game quit on the way: asked for 600, quitting during
// the 40th, it answers 40 with "quit" true. The "quit" field is left out otherwise.
nlohmann::json runFrames(ConsoleContext& c, std::uint64_t count) {
    const std::uint64_t ran = c.runFrames(count);
    nlohmann::json answer = clockFields(c);
    answer["frames"] = ran;
    if (c.engine.quitRequested()) answer["quit"] = true;
    return answer;
}

nlohmann::json frames(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "frames N");
    // Zero is accepted: no frame runs and the answer just reports the clocks.
    return runFrames(c, static_cast<std::uint64_t>(args.integer(0, "N", 0, maxFramesPerCommand)));
}

// Seconds of frame time (the headless frame is fixed), whatever the time scale:
// a paused game stays paused while the seconds pass.
nlohmann::json seconds(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "seconds S");
    const double wanted = args.number(0, "S", 0.0, maxSecondsPerCommand);
    // A zero or negative frame time would spoil the division below, so the usual 1/60 s stands in
    // for it.
    const double step = c.frameSeconds > 0.0 ? c.frameSeconds : 1.0 / 60.0;
    // Rounded to the nearest frame, so an inexact quotient just under a whole number does not lose
    // one. At 1/60 s, 0.1 gives 6 frames, 0.02 gives 1 (from 1.2) and 0.005 gives 0.
    return runFrames(c, static_cast<std::uint64_t>(std::llround(wanted / step)));
}

nlohmann::json key(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "key space|back");
    const std::string name = args.word(0, "key name");
    const auto pressed = platform::input::Keys::fromName(name);
    if (!pressed) throw CommandError{"no key named \"" + name + "\""};
    // Down and up again before the next frame: that frame sees it go down.
    c.keys.press(*pressed);
    c.keys.release(*pressed);
    return {{"key", std::string(platform::input::Keys::name(*pressed))}};
}

nlohmann::json prefGet(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(1, "pref get KEY");
    const std::string name = args.word(0, "KEY");
    return {{"key", name}, {"int", c.store.getInt(name)}, {"text", c.store.getString(name)}};
}

nlohmann::json prefSet(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(2, "pref set KEY INT");
    const std::string name = args.word(0, "KEY");
    // The range asked for is that of int itself, so a value inside it survives the narrowing cast
    // unchanged.
    const auto value = static_cast<int>(
        args.integer(1, "INT", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    c.store.setInt(name, value);
    return {{"key", name}, {"int", value}};
}

// There is no expectAtMost here, unlike in the other commands: TEXT may hold several words, and
// rest(1) takes all that follows KEY.
nlohmann::json prefSets(ConsoleContext& c, const CommandArgs& args) {
    const std::string name = args.word(0, "KEY");
    const std::string text = args.rest(1);
    c.store.setString(name, text);
    return {{"key", name}, {"text", text}};
}

nlohmann::json dump(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "dump");
    return dumpScene(c.engine);
}

nlohmann::json quit(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "quit");
    // Only the console's own flag is set; the engine is not told. Once the console stops reading,
    // GameApp::run goes on to shut the engine down.
    c.quitRequested = true;
    return {{"quit", true}};
}

nlohmann::json help(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "help");
    nlohmann::json list = nlohmann::json::array();
    // Without a registry in the context the answer is an empty list, not an error.
    if (c.registry != nullptr) {
        for (const Command* command : c.registry->all()) {
            list.push_back({{"usage", command->usage}, {"summary", command->summary}});
        }
    }
    return {{"commands", std::move(list)}};
}

}  // namespace

// Each entry gives the name, the usage, the summary and the handler. The usage is written again in
// most handlers' expectAtMost call, so change both together; "help" shows the one given here.
void addCoreCommands(CommandRegistry& registry) {
    registry.add({"load", "load SCENE", "load a scene by name (at once, between frames)", load});
    registry.add({"frames", "frames N", "run N frames", frames});
    registry.add({"seconds", "seconds S", "run the frames of S seconds of frame time", seconds});
    registry.add({"key", "key space|back", "press and release a key before the next frame", key});
    registry.add({"pref get", "pref get KEY", "read a stored key as integer and as text", prefGet});
    registry.add({"pref set", "pref set KEY INT", "store an integer", prefSet});
    registry.add({"pref sets", "pref sets KEY TEXT", "store a text (the rest of the line)", prefSets});
    registry.add({"dump", "dump", "the scene, the clocks and every active object", dump});
    registry.add({"quit", "quit", "end the run (the store is written first)", quit});
    registry.add({"help", "help", "the commands", help});
}

}  // namespace app::console
