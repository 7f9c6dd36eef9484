/*
 * Splits a console line into words once and hands them out as checked arguments. wordAt() counts
 * from the start of the line, while the other accessors count from first_, which skipName() moves
 * past the command's name after matching. integer() and number() both build on word(), so a
 * missing argument fails the same way in each, as a CommandError.
 */
#include "app/console/command_args.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app::console {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Words are kept as offsets with an exclusive end, so "pref get" gives {0,4} and {5,8}. Unlike
// views, offsets into line_ still hold when the object is copied or moved.
CommandArgs::CommandArgs(std::string_view line) : line_(line) {
    std::size_t i = 0;
    while (i < line_.size()) {
        while (i < line_.size() && isBlank(line_[i])) ++i;
        if (i >= line_.size()) break;
        const std::size_t begin = i;
        while (i < line_.size() && !isBlank(line_[i])) ++i;
        words_.push_back({begin, i});
    }
}

std::string_view CommandArgs::wordAt(std::size_t index) const {
    if (index >= words_.size()) return {};
    return std::string_view(line_).substr(words_[index].begin, words_[index].end - words_[index].begin);
}

std::string CommandArgs::word(std::size_t index, std::string_view what) const {
    if (index >= size()) throw CommandError{"missing " + std::string(what)};
    return std::string(wordAt(first_ + index));
}

std::int64_t CommandArgs::integer(std::size_t index, std::string_view what, std::int64_t min,
                                  std::int64_t max) const {
    const std::string text = word(index, what);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow is reported through ec, and the end check refuses trailing characters as in "12x".
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw CommandError{std::string(what) + " must be a whole number, not \"" + text + "\""};
    }
    if (value < min || value > max) {
        throw CommandError{std::string(what) + " must lie from " + std::to_string(min) + " to " + std::to_string(max)};
    }
    return value;
}

double CommandArgs::number(std::size_t index, std::string_view what, double min, double max) const {
    const std::string text = word(index, what);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" and turns "1e999" into infinity. NaN would also slip through
    // both range comparisons below, so it has to be refused here.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        throw CommandError{std::string(what) + " must be a number, not \"" + text + "\""};
    }
    if (value < min || value > max) {
        throw CommandError{std::string(what) + " must lie from " + std::to_string(min) + " to " + std::to_string(max)};
    }
    return value;
}

std::string CommandArgs::rest(std::size_t index) const {
    const std::size_t absolute = first_ + index;
    if (absolute == 0) return line_;
    if (absolute > words_.size()) return {};
    const std::size_t afterPrevious = words_[absolute - 1].end;
    if (afterPrevious >= line_.size()) return {};
    // For "pref sets k" followed by two blanks and "a b", rest(1) starts after the first blank and
    // keeps the second as part of the text.
    return line_.substr(afterPrevious + 1);  // one separating blank
}

void CommandArgs::expectAtMost(std::size_t count, std::string_view usage) const {
    if (size() > count) throw CommandError{"too many arguments; usage: " + std::string(usage)};
}

}  // namespace app::console
