#pragma once
// One language's interface texts by identifier, read from a text resource
// ("I18n/en", assets/i18n/en.txt). One entry a line:
//
//   # comment lines and lines without "=" are ignored
//   continuePrice=Continue for {price}
//   notEnoughDiamonds=Not enough\ndiamonds!
//
// The identifier is the text before the first "=", the entry everything after
// it, with each backslash-n turned into a line break. Lines end in LF or CR LF.
// An identifier given twice stops the reading at that line: the entries before
// it stay, and the fault is reported.
//
// The run's and the screens' texts name an identifier, never an English
// literal, so that every language swaps in by loading another table.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/generation.h"

namespace platform {
class Engine;
}

namespace platform::ui {

class TextTable {
public:
    TextTable() = default;
    TextTable(const TextTable& other) = default;
    TextTable(TextTable&& other) noexcept = default;
    // Taking a table with the same entries changes nothing, so the game's
    // refill at every scene change keeps each entry where it was while the
    // language stays the same.
    TextTable& operator=(const TextTable& other);
    TextTable& operator=(TextTable&& other) noexcept;
    ~TextTable() = default;

    struct ReadResult;
    // Reads a table's text; see ReadResult for a repeated identifier.
    static ReadResult parse(std::string_view text);

    // The entry of `id`, or nullptr.
    const std::string* find(std::string_view id) const;
    // The entry of `id`; an unknown identifier is logged once and shown as
    // itself, so a missing entry is visible on screen and in the log, never a
    // blank button.
    const std::string& get(std::string_view id) const;
    // The entry of `id` with every "{name}" of `values` replaced ("{price}" → "5").
    std::string format(std::string_view id,
                       std::initializer_list<std::pair<std::string_view, std::string>> values) const;

    bool contains(std::string_view id) const { return find(id) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    // Adds or replaces one entry (tests, tools).
    void set(std::string id, std::string text);

    // Changes whenever an entry may have: a builder that found an entry once
    // (find's pointer) may use it again while the table and its generation
    // are the same, and looks it up again after a language change. Unique in
    // the process: no other table, nor this one later, has it.
    std::uint64_t generation() const { return generation_.value(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    platform::Generation generation_;
    mutable std::map<std::string, std::string, std::less<>> missing_;
};

struct TextTable::ReadResult {
    TextTable table;
    // Empty when the whole text was read; else what stopped it, with its line.
    std::string error;
    int errorLine = 0;
};

// Replaces every "{name}" in `text` by its value; other braces stay as they are.
std::string fillPlaceholders(std::string text,
                             std::initializer_list<std::pair<std::string_view, std::string>> values);

// The interface texts of the running game: the engine's TextTable service, or
// an empty table (every text then shows its identifier) where none is given.
const TextTable& texts(const Engine& engine);

}  // namespace platform::ui
