/*
 * Turns leaderboard rows into reply text and back. The writer leaves one extra comma before the
 * closing "]}" even for an empty list, and the reader refuses text without it, cuts it out and
 * only then parses. Values stay text in both directions, so neither side checks that a distance or
 * score is a number.
 */
#include "protocol/leaderboard.h"

#include <nlohmann/json.hpp>

namespace protocol {
namespace {

using Json = nlohmann::json;

constexpr std::string_view listKey = "employees";

std::string quoted(const std::string& text) {
    // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
    // would throw.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A row value as text: a JSON string's content, or a number as JSON writes it.
std::optional<std::string> rowText(const Json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

}  // namespace

std::string writeLeaderboard(const std::vector<LeaderboardRow>& rows) {
    std::string out = "{\"employees\":[";
    for (const LeaderboardRow& row : rows) {
        out += "{\"name\":" + quoted(row.name) + ",\"distance\":" + quoted(row.distance) +
               ",\"score\":" + quoted(row.score) + ",\"country\":" + quoted(row.country) + "},";
    }
    // Without this the empty text would end in "[]}", with '[' where the reader expects the comma.
    if (rows.empty()) out += ',';
    out += "]}";
    return out;
}

LeaderboardRead readLeaderboard(std::string_view text) {
    LeaderboardRead read;
    // The size test must come first: size() is unsigned, so for two bytes size() - 3 would wrap to
    // a huge index.
    if (text.size() < 3 || text[text.size() - 3] != ',') return read;
    std::string fixed(text);
    fixed.erase(fixed.size() - 3, 1);
    const Json parsed = Json::parse(fixed, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) return read;
    const auto list = parsed.find(listKey);
    if (list == parsed.end() || !list->is_array()) return read;
    for (const Json& row : *list) {
        if (!row.is_object()) return read;
        std::optional<std::string> name = rowText(row, "name");
        std::optional<std::string> distance = rowText(row, "distance");
        std::optional<std::string> score = rowText(row, "score");
        std::optional<std::string> country = rowText(row, "country");
        if (!name || !distance || !score || !country) return read;
        read.rows.push_back({std::move(*name), std::move(*distance), std::move(*score), std::move(*country)});
    }
    read.complete = true;
    return read;
}

}  // namespace protocol
