#pragma once
// The headless game's console: commands from a script or standard input, one
// per line, each answered by exactly one JSON line on the output. A line that
// names no command, or a command with bad arguments, is answered with
// {"error": "..."} and the run goes on. Blank lines and lines starting with '#'
// are not commands and get no answer.

#include "app/console/command_registry.h"
#include "app/console/console_context.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace app::console {

class Console {
public:
    // Lines longer than this are refused whole (a script is not a data channel).
    static constexpr std::size_t maxLineBytes = 64 * 1024;

    Console(const CommandRegistry& registry, ConsoleContext& context);

    // The answer to one line (without the newline); nothing for a blank line or
    // a comment.
    std::optional<std::string> answer(std::string_view line);

    // Answers every line until the input ends, "quit", or the game quits. Each
    // answer is flushed at once, so a program on the other end of a pipe can
    // wait for it.
    void run(std::istream& in, std::ostream& out);

    bool finished() const;

private:
    const CommandRegistry& registry_;
    ConsoleContext& context_;
};

// One JSON line, with text that is not UTF-8 replaced rather than refused.
std::string toLine(const nlohmann::json& answer);

}  // namespace app::console
