#pragma once
// Which writing system a character belongs to, and how it behaves in a line
// that mixes directions. One font covers only some scripts, so the text layer
// splits every line into runs of one script and picks a font per run.

#include <string_view>

namespace platform::ui {

enum class Script {
    common,        // digits, spaces, punctuation, symbols: take the script around them
    inherited,     // combining marks, joiners: take the script of the character before
    latin,
    greek,
    cyrillic,
    armenian,
    hebrew,
    arabic,        // Arabic letters in logical order: shaped by HarfBuzz, right to left
    arabicVisual,  // Arabic presentation forms: already shaped and stored in display order
    devanagari,
    bengali,
    thai,
    georgian,
    other,         // any other script: drawn left to right with the fallback fonts
};

// Bidirectional behaviour of a character, reduced to what the line layout needs.
enum class BidiClass {
    leftToRight,  // strong left-to-right letters
    rightToLeft,  // strong right-to-left letters (Arabic, Hebrew, ...)
    number,       // digits: keep their own order inside right-to-left text
    neutral,      // spaces, punctuation, symbols: follow their neighbours
};

Script scriptOf(char32_t c);
BidiClass bidiClassOf(char32_t c);

// Marks that steer direction or sit at the start of a file (byte order mark,
// left-to-right and right-to-left marks, embeddings) but draw nothing. They are
// left out of the drawn runs; the joiners (U+200C, U+200D) stay, they shape.
bool isInvisibleFormat(char32_t c);

// The four-letter ISO 15924 tag HarfBuzz shapes a run with ("Latn", "Arab", "Deva", ...).
const char* harfBuzzTag(Script script);

}  // namespace platform::ui
