/*
 * Reads and writes the JSON bodies of the account replies. Every reader goes through one parse
 * helper that turns malformed text into an empty optional, so bad input never throws here. A
 * received record is flattened into a map of texts, and a value becomes an integer only when it is
 * asked for. The writers assemble the outer object as plain text and leave the escaping of strings
 * to the JSON library.
 */
#include "protocol/record.h"

#include <nlohmann/json.hpp>

#include "protocol/fields.h"
#include "protocol/form.h"

namespace protocol {
namespace {

using Json = nlohmann::json;

std::optional<Json> parse(std::string_view body) {
    Json parsed = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string valueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Values other than strings keep their JSON spelling: true becomes "true", null becomes
    // "null", and a nested object its compact text.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string dumpSafe(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

JsonKind jsonKind(std::string_view body) {
    const std::optional<Json> parsed = parse(body);
    if (!parsed) return JsonKind::none;
    if (parsed->is_object()) return JsonKind::object;
    if (parsed->is_array()) return JsonKind::array;
    // A bare value such as 12 is valid JSON but still counts as no data.
    return JsonKind::none;
}

bool ReceivedRecord::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> ReceivedRecord::text(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::int32_t> ReceivedRecord::integer(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Strings and numbers were stored alike, so "12" and 12 read the same here.
    return parseInteger(it->second);
}

std::optional<ReceivedRecord> readRecord(std::string_view body) {
    const std::optional<Json> parsed = parse(body);
    if (!parsed || !(parsed->is_object() || parsed->is_array())) return std::nullopt;
    ReceivedRecord record;
    // Taken from the parsed value and not from the map, because an array has elements but fills no
    // keys.
    record.count_ = parsed->size();
    if (parsed->is_object()) {
        for (const auto& [key, value] : parsed->items()) record.values_.emplace(key, valueText(value));
    }
    return record;
}

std::string writeRecord(const RecordToSend& record) {
    // Written by hand rather than through a JSON object, which would sort the
    // keys: the record reads in the order a person expects.
    std::string out = "{\"name\":" + dumpSafe(Json(record.name));
    for (const auto& [key, value] : record.integers) {
        out += ',';
        out += dumpSafe(Json(std::string(key)));
        out += ':';
        out += encodeInteger(value);
    }
    // Only an absent token leaves the field out; an empty one is still written.
    if (record.token) {
        out += ",\"token\":" + dumpSafe(Json(*record.token));
    }
    out += '}';
    return out;
}

std::string writeCreationReply(std::string_view token) {
    return "{\"token\":" + dumpSafe(Json(std::string(token))) + "}";
}

std::optional<std::string> readCreationReply(std::string_view body) {
    const std::optional<Json> parsed = parse(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto it = parsed->find(field::token);
    // Stricter than a record's values: a token sent as a number is refused, not turned into text.
    if (it == parsed->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string writeNameTakenReply(std::string_view name) {
    return "{\"name\":" + dumpSafe(Json(std::string(name))) + "}";
}

}  // namespace protocol
