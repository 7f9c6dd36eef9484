#pragma once
// The URL-encoded form of a POST body and the wire form of integers.
//
// Integers travel as decimal text: "-" in front of a negative value, no grouping,
// no leading zeros. Every value the game keeps is a 32-bit integer, so a reader
// refuses what does not fit. Texts travel as their UTF-8 bytes, percent-encoded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

struct FormField {
    std::string name;
    std::string value;
    bool operator==(const FormField&) const = default;
};

// An ordered form; a name occurs at most once in a decoded form.
struct Form {
    std::vector<FormField> fields;

    // The value of the named field, or nullopt when the form has none.
    std::optional<std::string_view> find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name).has_value(); }
};

std::string encodeInteger(std::int32_t value);

// A decimal integer with an optional sign ("-5", "+7", "007"), nothing else: no
// spaces, no fraction, no exponent. nullopt when the text is not one or does not
// fit 32 bits.
std::optional<std::int32_t> parseInteger(std::string_view text);

// Every byte outside ALPHA DIGIT "-" "." "_" "~" as %XX (upper-case hex).
std::string percentEncode(std::string_view text);
// "a=1&b=x%20y": the fields in their order, names and values percent-encoded.
std::string encodeForm(const std::vector<FormField>& fields);

struct FormLimits {
    std::size_t maxFields = 64;
    std::size_t maxNameBytes = 64;    // of a decoded field name
    std::size_t maxValueBytes = 16384;  // of a decoded field value
};

struct FormDecodeResult {
    enum class Status {
        ok,
        badEscape,       // "%" not followed by two hex digits
        duplicateField,  // the same name twice: which one is meant cannot be told
        tooManyFields,
        nameTooLong,
        valueTooLong,
        emptyName,       // "=x" or "&&" style pieces that name nothing
    };
    Status status = Status::ok;
    Form form;
    std::string error;  // a readable reason when status is not ok (never quotes a value)
};

// Decodes an application/x-www-form-urlencoded body: pieces split at "&", each
// at its first "=" (a piece without "=" is a field with an empty value), "+" and
// "%20" read as a space, %XX as the byte. The bytes are not checked for UTF-8
// here; the reader of each text field does that.
FormDecodeResult decodeForm(std::string_view body, const FormLimits& limits = {});

}  // namespace protocol
