/*
 * Turns UTF-8 bytes into code points and back. One decoder reads a single sequence and moves a
 * byte position past it; decoding, counting, UTF-16 measuring and offset lookup all loop over that
 * decoder, so they agree on where each character begins, even in broken input. No state is kept
 * between calls.
 */
#include "platform/ui/text_utf8.h"

namespace platform::ui {
namespace {

// Decodes one code point starting at `pos`; advances `pos` past what was used.
char32_t decodeOne(std::string_view text, std::size_t& pos) {
    // The position must lie inside the text; each caller's loop checks that first. At least one
    // byte is used up per call, so those loops end on any input.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
        minimum = 0x10000;
    } else {
        ++pos;  // a stray continuation byte or an invalid lead byte
        return replacementCharacter;
    }
    std::size_t used = 1;
    // A byte that is no continuation is left unread for the next call: C3 41 gives U+FFFD and then
    // the letter A.
    for (; used < length; ++used) {
        if (pos + used >= text.size()) break;
        const auto next = static_cast<unsigned char>(text[pos + used]);
        if ((next & 0xC0U) != 0x80U) break;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        value = (value << 6U) | (next & 0x3FU);
    }
    pos += used;
    if (used < length) return replacementCharacter;  // truncated sequence
    // The minimum refuses overlong forms: C0 80 would give 0, which is below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return replacementCharacter;
    }
    return value;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and the string
    // does not grow again.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(decodeOne(text, pos));
    return out;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = replacementCharacter;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints) appendUtf8(out, c);
    return out;
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        decodeOne(text, pos);
        ++count;
    }
    return count;
}

std::size_t utf16Length(std::string_view text) {
    // From 0x10000 up, a code point needs a surrogate pair in UTF-16 and counts as two units.
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) units += decodeOne(text, pos) >= 0x10000 ? 2U : 1U;
    return units;
}

std::size_t byteOffsetOfCodePoint(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) decodeOne(text, pos);
    return pos;
}

}  // namespace platform::ui
