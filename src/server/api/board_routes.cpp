// The public routes: leaderboard, rank, news, suggestions and /healthz.

#include <string>
#include <vector>

#include "protocol/account_rules.h"
#include "protocol/fields.h"
#include "protocol/leaderboard.h"
#include "protocol/news.h"
#include "server/api/form_fields.h"
#include "server/api/game_service.h"

namespace server::api {

void GameService::leaderboard(Call& call) {
    const auto now = std::chrono::steady_clock::now();
    if (config_.leaderboardCache.count() > 0) {
        const std::lock_guard lock(leaderboardCache_.mutex);
        if (leaderboardCache_.valid && now - leaderboardCache_.builtAt < config_.leaderboardCache) {
            call.reply(http::jsonResponse(leaderboardCache_.text));
            return;
        }
    }
    std::vector<protocol::LeaderboardRow> rows;
    for (const storage::LeaderboardRow& row : storage_.leaderboard(protocol::leaderboardRows)) {
        rows.push_back({row.name, std::to_string(row.distance), std::to_string(row.score), row.country});
    }
    std::string text = protocol::writeLeaderboard(rows);
    if (config_.leaderboardCache.count() > 0) {
        const std::lock_guard lock(leaderboardCache_.mutex);
        leaderboardCache_.text = text;
        leaderboardCache_.builtAt = now;
        leaderboardCache_.valid = true;
    }
    call.reply(http::jsonResponse(std::move(text)));
}

void GameService::rank(Call& call) {
    const std::string name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    const std::optional<std::int64_t> rank = storage_.rank(name);
    // An unknown name has no rank: the game then shows an empty one.
    call.reply(http::textResponse(200, rank ? std::to_string(*rank) : std::string()));
}

void GameService::news(Call& call) { call.reply(http::textResponse(200, protocol::writeNewsLine(storage_.newsVersion()))); }

void GameService::suggestion(Call& call) {
    storage::Suggestion suggestion;
    suggestion.name = optionalText(call.form, protocol::field::name, protocol::maximumNameBytes);
    suggestion.text = requireText(call.form, protocol::field::suggestionText, protocol::maximumSuggestionBytes);
    suggestion.time = call.now;
    inBackground(writePool_, call, [this, suggestion = std::move(suggestion)] {
        storage_.addSuggestion(suggestion);
        return http::textResponse(200, "ok\n");
    });
}

void GameService::health(Call& call) {
    if (storage_.healthy()) {
        call.reply(http::textResponse(200, "ok\n"));
    } else {
        call.reply(refusal(call.request, 503, "storage unreachable"));
    }
}

}  // namespace server::api
