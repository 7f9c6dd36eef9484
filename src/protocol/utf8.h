#pragma once
// UTF-8 text as the wire carries it: validity, code points, and the length the
// game's text fields count (UTF-16 units).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::utf8 {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool isValid(std::string_view text);

// The code points of `text`; each byte of a broken sequence becomes U+FFFD.
std::vector<char32_t> decode(std::string_view text);
std::string encode(const std::vector<char32_t>& codePoints);

// How many UTF-16 units the text takes (a code point above U+FFFF counts two).
std::size_t utf16Length(std::string_view text);

// Unicode white space (the characters a text field's white-space test accepts).
bool isWhiteSpace(char32_t c);

}  // namespace protocol::utf8
