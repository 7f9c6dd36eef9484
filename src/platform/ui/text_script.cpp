/*
 * Sorts code points into scripts and bidirectional classes by fixed ranges, and maps scripts to
 * the tags used for shaping. The ranges overlap, so the outcome depends on the order of the tests:
 * the special cases come first and the broad script blocks last. The bidirectional class builds on
 * the script but answers digits, direction marks and some right-to-left blocks before asking for
 * it. Everything here is a pure function without state.
 */
#include "platform/ui/text_script.h"

namespace platform::ui {
namespace {

constexpr bool within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Covers ASCII, Arabic-Indic, extended Arabic-Indic and Devanagari digits.
bool isDigit(char32_t c) {
    return within(c, U'0', U'9') || within(c, 0x0660, 0x0669) || within(c, 0x06F0, 0x06F9) ||
           within(c, 0x0966, 0x096F);
}

// Includes the variation selectors and the two joiners, which must stay in the run of the letter
// before them to affect its shape.
bool isCombiningMark(char32_t c) {
    return within(c, 0x0300, 0x036F) || within(c, 0x1AB0, 0x1AFF) || within(c, 0x1DC0, 0x1DFF) ||
           within(c, 0x20D0, 0x20FF) || within(c, 0xFE00, 0xFE0F) || within(c, 0xFE20, 0xFE2F) ||
           c == 0x200C || c == 0x200D;
}

bool isCommonPunctuationOrSymbol(char32_t c) {
    if (c < 0x80) return !within(c, U'A', U'Z') && !within(c, U'a', U'z');
    // The feminine and masculine ordinal signs are letters, so they are left to the Latin range.
    if (within(c, 0x0080, 0x00BF)) return c != 0x00AA && c != 0x00BA;
    if (c == 0x00D7 || c == 0x00F7) return true;
    return within(c, 0x02B0, 0x02FF) || within(c, 0x2000, 0x2BFF) || within(c, 0x3000, 0x303F) ||
           within(c, 0xFE10, 0xFE1F) || within(c, 0xFE30, 0xFE6F) || within(c, 0xFF00, 0xFF20) ||
           within(c, 0xFF3B, 0xFF40) || within(c, 0xFF5B, 0xFF65) || within(c, 0xFFE0, 0xFFFF) ||
           c == 0x060C || c == 0x061B || c == 0x061F || c == 0x0640 || c == 0x0964 || c == 0x0965;
}

bool isOtherRightToLeft(char32_t c) {
    // Syriac, Thaana, NKo, Samaritan, Mandaic: no font of ours, but they still read right to left.
    return within(c, 0x0700, 0x07FF) || within(c, 0x0800, 0x085F);
}

}  // namespace

bool isInvisibleFormat(char32_t c) {
    return c == 0xFEFF || c == 0x200B || c == 0x200E || c == 0x200F || c == 0x061C || c == 0x2060 ||
           within(c, 0x202A, 0x202E) || within(c, 0x2066, 0x2069);
}

Script scriptOf(char32_t c) {
    // Has to come first: U+061C would otherwise be taken for Arabic and U+FEFF for an unknown
    // script.
    if (isInvisibleFormat(c)) return Script::common;
    // Must precede the punctuation test, whose range from U+2000 to U+2BFF also holds the joiners
    // and the marks from U+20D0.
    if (isCombiningMark(c)) return Script::inherited;
    // Only ASCII digits are common. U+0665 falls through to Arabic and U+096A to Devanagari, so
    // each is drawn with a font for its own script.
    if (isDigit(c) && c < 0x80) return Script::common;
    if (isCommonPunctuationOrSymbol(c)) return Script::common;
    if (c < 0x0250 || within(c, 0x0250, 0x02AF) || within(c, 0x1E00, 0x1EFF) || within(c, 0x2C60, 0x2C7F) ||
        within(c, 0xA720, 0xA7FF) || within(c, 0xFF21, 0xFF3A) || within(c, 0xFF41, 0xFF5A)) {
        return Script::latin;
    }
    if (within(c, 0x0370, 0x03FF) || within(c, 0x1F00, 0x1FFF)) return Script::greek;
    if (within(c, 0x0400, 0x052F) || within(c, 0x1C80, 0x1C8F) || within(c, 0x2DE0, 0x2DFF) ||
        within(c, 0xA640, 0xA69F)) {
        return Script::cyrillic;
    }
    if (within(c, 0x0530, 0x058F)) return Script::armenian;
    if (within(c, 0x0590, 0x05FF) || within(c, 0xFB1D, 0xFB4F)) return Script::hebrew;
    if (within(c, 0x0600, 0x06FF) || within(c, 0x0750, 0x077F) || within(c, 0x08A0, 0x08FF)) {
        return Script::arabic;
    }
    // Ends at U+FEFE because U+FEFF is the byte order mark.
    if (within(c, 0xFB50, 0xFDFF) || within(c, 0xFE70, 0xFEFE)) return Script::arabicVisual;
    if (within(c, 0x0900, 0x097F) || within(c, 0xA8E0, 0xA8FF)) return Script::devanagari;
    if (within(c, 0x0980, 0x09FF)) return Script::bengali;
    if (within(c, 0x0E00, 0x0E7F)) return Script::thai;
    if (within(c, 0x10A0, 0x10FF) || within(c, 0x2D00, 0x2D2F)) return Script::georgian;
    return Script::other;
}

BidiClass bidiClassOf(char32_t c) {
    // The direction marks draw nothing and have the common script, so without these two tests they
    // would end up neutral and steer nothing.
    if (c == 0x200E) return BidiClass::leftToRight;
    if (c == 0x200F || c == 0x061C) return BidiClass::rightToLeft;
    // Tested before the script, which would make ASCII digits neutral and Arabic ones right to
    // left.
    if (isDigit(c)) return BidiClass::number;
    // These blocks have no Script value of their own, and the default case would make them left to
    // right.
    if (isOtherRightToLeft(c)) return BidiClass::rightToLeft;
    switch (scriptOf(c)) {
        case Script::common:
        case Script::inherited:
            return BidiClass::neutral;
        case Script::hebrew:
        case Script::arabic:
            return BidiClass::rightToLeft;
        default:
            // Presentation forms count as left to right: they are stored in the order they are shown.
            return BidiClass::leftToRight;
    }
}

const char* harfBuzzTag(Script script) {
    // With no default case, compilers can warn when a new script is added without a tag.
    switch (script) {
        case Script::latin: return "Latn";
        case Script::greek: return "Grek";
        case Script::cyrillic: return "Cyrl";
        case Script::armenian: return "Armn";
        case Script::hebrew: return "Hebr";
        case Script::arabic: return "Arab";
        case Script::devanagari: return "Deva";
        case Script::bengali: return "Beng";
        case Script::thai: return "Thai";
        case Script::georgian: return "Geor";
        // Presentation forms are already joined: shaping them as Arabic again would be wrong.
        case Script::arabicVisual:
        case Script::common:
        case Script::inherited:
        case Script::other:
            break;
    }
    // The ISO 15924 code for undetermined script, which asks for no script-specific shaping.
    return "Zyyy";
}

}  // namespace platform::ui
