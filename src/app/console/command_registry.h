#pragma once
// The console's commands by name. A name may be several words ("pref get"); a
// line runs the command with the longest name its first words match, so
// "pref get" and "pref set" live side by side and new commands ("tap",
// "click", "pointer down") join without any change to the parsing.
//
//   registry.add({"frames", "frames N", "run N frames",
//                 [](ConsoleContext& c, CommandArgs& a) { ...; return answer; }});

#include "app/console/command_args.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app::console {

struct ConsoleContext;

// Returns the answer's fields ("ok": true is added); throws CommandError.
using CommandHandler = std::function<nlohmann::json(ConsoleContext& context, const CommandArgs& args)>;

struct Command {
    std::string name;     // "pref set"
    std::string usage;    // "pref set KEY INT"
    std::string summary;  // one line for "help"
    CommandHandler handler;
};

class CommandRegistry {
public:
    // A name taken already is refused (false) and logged.
    bool add(Command command);

    // The command for this line, with `args` told how many words its name took;
    // null when no command matches.
    const Command* match(CommandArgs& args) const;

    std::vector<const Command*> all() const;

private:
    std::map<std::string, Command, std::less<>> commands_;
    std::size_t longestName_ = 1;  // in words
};

}  // namespace app::console
