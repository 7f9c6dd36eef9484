#pragma once
// The language check: every screen of the game built headless in each of the
// 17 languages, and every translated text on it measured in its box.
//
// What it reports:
//   overflow           a translated text whose drawn letters leave its box, after
//                      wrapping and shrinking as far as the text's own minimum size
//   missing glyph      a character that no font of the text's chain draws (a box)
//   missing identifier an identifier of en.txt that a table lacks, one it has
//                      that en.txt does not, or a table that stops at a fault
//   load error         a screen file that does not load or build
//
// The screens: every scene of the game's registry (the title screen, the run
// scenes with their play screen and panels from the files, ...), loaded through
// its real builder, and every screen file below assets/scenes/ that none of
// those scenes built, on a canvas of its own. Hidden panels and the rows of a
// template are measured too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec.h"

namespace platform::ui {
class FontLibrary;
class Text;
class TextTable;
}  // namespace platform::ui

namespace language_check {

enum class FindingKind { overflow, missingGlyph, missingIdentifier, loadError };

struct Finding {
    FindingKind kind = FindingKind::overflow;
    std::string language;  // "es"
    std::string where;     // "scene mainJungle", "scenes/run/panels.json", "i18n/es.txt"
    std::string object;    // the object's path
    std::string id;        // the text identifier, when known
    std::string text;      // what the text shows
    std::string detail;    // the measurement or the fault

    bool operator==(const Finding&) const = default;
};

// One line, for the tool's list.
std::string describe(const Finding& finding);
std::string_view kindName(FindingKind kind);

// How a text's letters sit against its box, in canvas units.
struct Fit {
    int fontSize = 0;  // the size it is drawn at (after shrinking)
    float inkLeft = 0.0f, inkTop = 0.0f, inkRight = 0.0f, inkBottom = 0.0f;  // from the box's top-left, y down
    platform::Vec2 box;
    bool overflows() const;
};

// Where `text` draws in a box of `box` units: shrunk as the text shrinks itself,
// wrapped at the box's width when it wraps, placed by its alignment. Nullopt for
// a text that draws nothing (empty, or blank).
std::optional<Fit> fitInBox(platform::ui::FontLibrary& fonts, const platform::ui::Text& text, platform::Vec2 box);
std::string describeFit(const Fit& fit, const platform::ui::Text& text);

// The characters of `content` that no font of `font`'s chain draws ("U+0F40").
std::vector<std::string> missingGlyphs(platform::ui::FontLibrary& fonts, std::string_view content,
                                       std::string_view font);

// What a table lacks or has beyond en.txt, by identifier, in en.txt's words.
std::vector<std::string> identifierGaps(const platform::ui::TextTable& english, const platform::ui::TextTable& table);

// The identifier whose entry `content` shows (its "{name}"s standing for any
// text), among the entries with words in them; nullopt when it shows none.
std::optional<std::string> translatedFrom(const platform::ui::TextTable& table, std::string_view content);

struct Options {
    std::filesystem::path assets;
    // Codes to check; empty: all 17.
    std::vector<std::string> languages;
};

struct Report {
    std::vector<Finding> findings;
    int languages = 0;
    int scenes = 0;
    int ownScreenFiles = 0;  // files no scene builds, checked on their own canvas
    int texts = 0;           // translated texts measured, over every language
};

Report check(const Options& options);

}  // namespace language_check
