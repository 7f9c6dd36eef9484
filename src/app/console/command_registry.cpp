#include "app/console/command_registry.h"

#include "platform/core/log.h"

namespace app::console {

bool CommandRegistry::add(Command command) {
    const CommandArgs words(command.name);
    if (words.wordCount() == 0 || !command.handler) {
        platform::log::error("console: a command needs a name and a handler");
        return false;
    }
    // Stored under its words joined by single blanks, as match() builds them.
    std::string name(words.wordAt(0));
    for (std::size_t i = 1; i < words.wordCount(); ++i) name += " " + std::string(words.wordAt(i));
    if (commands_.count(name) != 0) {
        platform::log::error("console: the command \"" + name + "\" exists already");
        return false;
    }
    longestName_ = std::max(longestName_, words.wordCount());
    command.name = name;
    commands_.emplace(name, std::move(command));
    return true;
}

const Command* CommandRegistry::match(CommandArgs& args) const {
    for (std::size_t n = std::min(longestName_, args.wordCount()); n >= 1; --n) {
        std::string name(args.wordAt(0));
        for (std::size_t i = 1; i < n; ++i) name += " " + std::string(args.wordAt(i));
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
