// The console's bot commands: the autopilot on or off, and what it has played.

#include "app/console/command_sets.h"

#include "app/console/console_context.h"
#include "platform/core/engine.h"
#include "bot/bot.h"

#include <cmath>

namespace app::console {
namespace {

// The module is looked up again for each command, and a game without one turns into a
// CommandError, which the console answers as an error line before it reads on.
game::bot::BotModule& botOf(const ConsoleContext& c) {
    auto* bot = c.engine.findModule<game::bot::BotModule>();
    if (bot == nullptr) throw CommandError{"this game runs without the bot"};
    return *bot;
}

nlohmann::json state(const game::bot::BotModule& bot) {
    const auto& stats = bot.stats();
    // Distances are rounded to whole numbers with halves going away from zero, so 12.5 is reported
    // as 13.
    return {{"bot", bot.enabled() ? "on" : "off"},
            {"runs", stats.runs},
            {"taps", stats.taps},
            {"distance", std::lround(stats.distance)},
            {"bestDistance", std::lround(stats.bestDistance)}};
}

// Arguments are checked before the module is touched, so "bot on now" is refused and leaves the
// autopilot as it was.
nlohmann::json on(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "bot on");
    game::bot::BotModule& bot = botOf(c);
    bot.setEnabled(true);
    return state(bot);
}

nlohmann::json off(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "bot off");
    game::bot::BotModule& bot = botOf(c);
    bot.setEnabled(false);
    return state(bot);
}

// Longer names are matched first, so this runs only when the second word is neither "on" nor
// "off"; "bot maybe" lands here and is refused for its extra argument.
nlohmann::json botStatus(ConsoleContext& c, const CommandArgs& args) {
    args.expectAtMost(0, "bot");
    return state(botOf(c));
}

}  // namespace

void addBotCommands(CommandRegistry& registry) {
    registry.add({"bot on", "bot on", "the autopilot plays: it looks ahead and taps to jump, and restarts after a death", on});
    registry.add({"bot off", "bot off", "the autopilot stops playing", off});
    registry.add({"bot", "bot", "whether the autopilot plays, its runs, taps and distances", botStatus});
}

}  // namespace app::console
