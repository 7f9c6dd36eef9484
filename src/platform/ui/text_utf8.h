#pragma once
// UTF-8 decoding and encoding for the text layer. Texts arrive from language
// tables, the server and the keyboard, so a broken byte sequence must never
// crash or stall a frame: every invalid sequence decodes to U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// Decodes the whole text; invalid, overlong or surrogate sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Appends the UTF-8 form of one code point (invalid code points as U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(std::u32string_view codePoints);

// Number of code points (what a character limit counts).
std::size_t codePointCount(std::string_view text);

// Number of UTF-16 code units (how the game's name and password rules count).
std::size_t utf16Length(std::string_view text);

// The byte offset of code point `index` (clamped to the text's end).
std::size_t byteOffsetOfCodePoint(std::string_view text, std::size_t index);

}  // namespace platform::ui
