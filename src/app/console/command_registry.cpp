/*
 * Keeps commands in a map keyed by their normalized names and finds the one a typed line means.
 * add() and match() both build keys with joinedName(), so extra blanks or tabs between the words
 * of a name make no difference. longestName_ links the two: add() raises it, and match() starts
 * its search there.
 */
#include "app/console/command_registry.h"

#include "platform/core/log.h"

namespace app::console {
namespace {

// The first `count` words joined by single blanks: how names are stored and looked up.
std::string joinedName(const CommandArgs& words, std::size_t count) {
    std::string name;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) name.push_back(' ');
        name.append(words.wordAt(i));
    }
    return name;
}

}  // namespace

bool CommandRegistry::add(Command command) {
    const CommandArgs words(command.name);
    if (words.wordCount() == 0 || !command.handler) {
        platform::log::error("console: a command needs a name and a handler");
        return false;
    }
    // Stored under its words joined by single blanks, as match() builds them.
    const std::string name = joinedName(words, words.wordCount());
    if (commands_.count(name) != 0) {
        platform::log::error("console: the command \"" + name + "\" exists already");
        return false;
    }
    // Raised only after the checks, so a refused command does not lengthen the search in match().
    longestName_ = std::max(longestName_, words.wordCount());
    command.name = name;
    commands_.emplace(name, std::move(command));
    return true;
}

const Command* CommandRegistry::match(CommandArgs& args) const {
    // With a longest name of two words, "pref get volume" tries "pref get" and then "pref". An
    // empty line starts at zero and skips the loop.
    for (std::size_t n = std::min(longestName_, args.wordCount()); n >= 1; --n) {
        const std::string name = joinedName(args, n);
        const auto it = commands_.find(name);
        if (it != commands_.end()) {
            args.skipName(n);
            return &it->second;
        }
    }
    return nullptr;
}

std::vector<const Command*> CommandRegistry::all() const {
    std::vector<const Command*> list;
    for (const auto& [name, command] : commands_) list.push_back(&command);
    return list;
}

}  // namespace app::console
