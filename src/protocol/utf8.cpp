/*
 * Converts between UTF-8 bytes and code points. One decoder does all the checking and reports a
 * broken sequence as length 0. The validity test stops at that, while decoding puts in a
 * replacement character and goes on, so the UTF-16 count works for broken text too.
 */
#include "protocol/utf8.h"

namespace protocol::utf8 {
namespace {

// Decodes the sequence at `i`; returns its length, or 0 when it is broken.
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& out) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        // The smallest value that needs this length. The bytes C0 80 decode to 0, below 0x80, and
        // are refused as an overlong form.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte in lead position, or a lead of F8 and above.
        return 0;
    }
    // Must precede the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

}  // namespace

bool isValid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = decodeOne(text, i, c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = decodeOne(text, i, c);
        if (length == 0) {
            out.push_back(U'\uFFFD');
            // Moves one byte only, so a good character right after a broken lead survives: E2 41
            // gives U+FFFD and then "A".
            ++i;
        } else {
            out.push_back(c);
            i += length;
        }
    }
    return out;
}

// The values are not checked: a surrogate would come out as three bytes that isValid refuses.
std::string encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    // Each byte of a broken sequence counts as one unit, as U+FFFD does.
    for (const char32_t c : decode(text)) length += c > 0xFFFF ? 2 : 1;
    return length;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace protocol::utf8
