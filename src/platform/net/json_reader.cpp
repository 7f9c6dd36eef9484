/*
 * Turns a reply text into a read-only tree: the text is trimmed, checked for an opening bracket
 * and for its nesting depth, and only then handed to the nlohmann parser, whose exceptions end
 * here as an outcome. A view of the result pairs a pointer to one node with a share in the whole
 * document, so it stays readable after the parse result is gone. Lookups that miss yield a view of
 * one static null node, so node_ is never a null pointer and no accessor tests it.
 */
#include "platform/net/json_reader.h"

#include "platform/core/log.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace platform::net {
namespace {

// Static, so a view without a document still points at a node that outlives it.
const nlohmann::json& nullNode() {
    static const nlohmann::json null;
    return null;
}

std::string_view withoutPadding(std::string_view text) {
    // The mark goes first because it is not among the white space searched for below; left in
    // place it would hide the opening bracket.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both ends are inclusive, hence the + 1: in "  {}\n" first is 2 and last is 3, which keeps
    // two characters.
    return text.substr(first, last - first + 1);
}

// The deepest nesting of objects and arrays, brackets inside strings not counted.
// Stops counting once past `limit`.
std::size_t nestingDepth(std::string_view text, std::size_t limit) {
    // One pass without recursion, so the check itself cannot exhaust the stack. "[[],{}]" takes
    // depth through 1, 2, 1, 2, 1, 0 and gives 2. Whether the brackets match is left to the
    // parser.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                // A backslash shields exactly one character, so an escaped quote does not end the
                // string, while the quote after an escaped backslash does.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // counter round to a huge value.
            --depth;
        }
    }
    return deepest;
}

// Only where and what went wrong is logged, never the text itself: a reply may
// carry an account's session token.
JsonParse malformed(std::size_t length, const std::string& why) {
    log::error("json: malformed reply of " + std::to_string(length) + " bytes: " + why);
    return JsonParse{JsonParse::Outcome::malformed, std::nullopt};
}

}  // namespace

JsonValue::JsonValue() : node_(&nullNode()) {}

JsonValue::JsonValue(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* node)
    : document_(std::move(document)), node_(node) {}

std::size_t JsonValue::size() const {
    return node_->is_object() || node_->is_array() ? node_->size() : 0;
}

bool JsonValue::has(std::string_view key) const {
    return node_->is_object() && node_->find(key) != node_->end();
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> names;
    if (!node_->is_object()) return names;
    names.reserve(node_->size());
    for (const auto& [key, value] : node_->items()) names.push_back(key);
    return names;
}

JsonValue JsonValue::operator[](std::string_view key) const {
    if (!node_->is_object()) return JsonValue{};
    const auto it = node_->find(key);
    if (it == node_->end()) return JsonValue{};
    // The child view shares ownership of the whole document, so it stays valid when its parent
    // view is gone.
    return JsonValue{document_, &*it};
}

JsonValue JsonValue::operator[](std::size_t index) const {
    if (!node_->is_array() || index >= node_->size()) return JsonValue{};
    return JsonValue{document_, &(*node_)[index]};
}

std::optional<std::string> JsonValue::text() const {
    // Taken directly, since dump() would add quotes and escapes.
    if (node_->is_string()) return node_->get<std::string>();
    if (node_->is_number() || node_->is_boolean()) return node_->dump();
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::integer() const {
    // Working on the text treats 7 and "7" alike, and makes a number held as floating point, such
    // as 2.0, fail on its point.
    const std::optional<std::string> written = text();
    if (!written) return std::nullopt;
    std::string_view digits = *written;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    // Checked after one sign is removed, so a second sign ("--5"), a blank or a lone "-" is
    // refused here.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The digits are already known to be good, so what fails here is a value beyond 64 unsigned
    // bits.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        if (magnitude > largest) return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > largest + 1) return std::nullopt;
    // -(2^63) is the one value whose magnitude has no positive int64.
    return magnitude == largest + 1 ? std::numeric_limits<std::int64_t>::min()
                                    : -static_cast<std::int64_t>(magnitude);
}

std::optional<int> JsonValue::int32() const {
    const std::optional<std::int64_t> value = integer();
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

JsonParse parseJsonText(std::string_view text) {
    const std::string_view body = withoutPadding(text);
    if (body.empty() || (body.front() != '{' && body.front() != '[')) {
        return JsonParse{JsonParse::Outcome::noJson, std::nullopt};
    }
    if (nestingDepth(body, maxJsonDepth) > maxJsonDepth) {
        return malformed(body.size(), "nested deeper than " + std::to_string(maxJsonDepth) + " levels");
    }
    try {
        auto document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(body));
        // Must be read before the shared pointer is moved from on the next line; the node itself
        // does not move.
        const nlohmann::json* root = document.get();
        return JsonParse{JsonParse::Outcome::value, JsonValue{std::move(document), root}};
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the exception type caught below, so it has to come first. The
        // second handler takes the rest, such as a number too large for a double.
        return malformed(body.size(), "syntax error at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception& e) {
        return malformed(body.size(), "unreadable (error " + std::to_string(e.id) + ")");
    }
}

std::optional<JsonValue> parseJson(std::string_view text) {
    return parseJsonText(text).value;
}

}  // namespace platform::net
