#pragma once
// Reading the JSON replies of the game server. A reply is parsed once into a
// shared document; JsonValue is a cheap read-only view into it, readable by key
// and by position. Reading past what is there (a missing key, an index beyond
// the end, a key of an array) gives a null value, never an exception, so the
// code that applies a record can stop at the first field it cannot use.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

struct JsonParse;
JsonParse parseJsonText(std::string_view text);

class JsonValue {
public:
    // A null value (what a missing key reads as).
    JsonValue();

    bool isNull() const { return node_->is_null(); }
    bool isObject() const { return node_->is_object(); }
    bool isArray() const { return node_->is_array(); }
    bool isString() const { return node_->is_string(); }
    bool isNumber() const { return node_->is_number(); }
    bool isBool() const { return node_->is_boolean(); }

    // The number of keys of an object or elements of an array; 0 otherwise.
    std::size_t size() const;
    // True when this is an object holding `key`.
    bool has(std::string_view key) const;
    // The keys of an object, sorted.
    std::vector<std::string> keys() const;

    JsonValue operator[](std::string_view key) const;
    JsonValue operator[](std::size_t index) const;

    // The value's text: a string as it is, a number or a boolean as written in
    // JSON ("12", "-3", "2.5", "true"); nothing for null, objects and arrays.
    std::optional<std::string> text() const;
    // The value's text read as a decimal integer with an optional sign ("7",
    // "-5", "+3"), from a JSON number or a JSON string alike. Nothing when the
    // text is not exactly such an integer ("2.5", "12a", "", " 4") or leaves the
    // range of the type.
    std::optional<std::int64_t> integer() const;
    // The same within the range of an int (the store's integers).
    std::optional<int> int32() const;

    // The parsed node itself, for readers that need more than the above.
    const nlohmann::json& raw() const { return *node_; }

private:
    JsonValue(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* node);
    friend JsonParse parseJsonText(std::string_view text);

    std::shared_ptr<const nlohmann::json> document_;
    const nlohmann::json* node_;
};

// What a reply text held.
struct JsonParse {
    enum class Outcome {
        value,      // an object or an array, in `value`
        noJson,     // no JSON object or array at all (an empty body, plain text, a lone number)
        malformed,  // it starts like one but does not parse; logged once
    };
    Outcome outcome = Outcome::noJson;
    std::optional<JsonValue> value;
};

// Objects and arrays deeper than this are refused as malformed: the game's
// replies are three levels deep, and a hostile reply nested a million times
// would overflow the stack of anything that walks it.
inline constexpr std::size_t maxJsonDepth = 256;

// Parses a reply text (a UTF-8 byte-order mark and surrounding white space are
// allowed). A text whose first character is not "{" or "[" holds no JSON and
// is not an error; a text that starts like JSON but is broken is logged.
JsonParse parseJsonText(std::string_view text);
// The same, keeping only the value: empty for no JSON and for malformed text.
std::optional<JsonValue> parseJson(std::string_view text);

}  // namespace platform::net
