#pragma once
// One console line split into words. The words after the command's name are
// its arguments; rest() keeps the original spacing for commands whose last
// argument is free text ("pref sets KEY TEXT", "type NAME TEXT").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::console {

// What a command handler throws for a bad argument; the console answers
// {"error": message} and reads the next line.
struct CommandError {
    std::string message;
};

class CommandArgs {
public:
    // Splits `line` at spaces and tabs.
    explicit CommandArgs(std::string_view line);

    const std::string& line() const { return line_; }
    std::size_t wordCount() const { return words_.size(); }
    std::string_view wordAt(std::size_t index) const;

    // The arguments, counted after the command's name.
    void skipName(std::size_t nameWords) { first_ = nameWords; }
    std::size_t size() const { return words_.size() > first_ ? words_.size() - first_ : 0; }

    // Each throws CommandError naming the argument when it is missing or malformed.
    std::string word(std::size_t index, std::string_view what) const;
    std::int64_t integer(std::size_t index, std::string_view what, std::int64_t min, std::int64_t max) const;
    double number(std::size_t index, std::string_view what, double min, double max) const;
    // Everything after the argument before `index` and one separating blank, as
    // typed; empty when the line ends there.
    std::string rest(std::size_t index) const;
    // Throws when there are more arguments than `count`.
    void expectAtMost(std::size_t count, std::string_view usage) const;

private:
    struct Word {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::string line_;
    std::vector<Word> words_;
    std::size_t first_ = 0;
};

}  // namespace app::console
