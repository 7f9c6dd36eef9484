// The public routes: leaderboard, rank, news, suggestions and /healthz.

#include <string>
#include <vector>

#include "protocol/account_rules.h"
#include "protocol/fields.h"
#include "protocol/leaderboard.h"
#include "protocol/news.h"
#include "server/api/form_fields.h"
#include "server/api/game_service.h"
#include "server/core/log.h"

namespace server::api {

// Answers requests from the storage, either directly on the calling thread or through a job on the
// writer pool. Requests share two things: the leaderboard text, an immutable string behind a
// mutex, and the last health result, held in atomics. Both let repeated requests within a short
// time go without a storage call. The rank has a quick path that is tried first and falls back to
// the full lookup. Form errors are thrown as RequestError and turned into replies by the code that
// runs the route or the job.
void GameService::leaderboard(Call& call) {
    const auto now = std::chrono::steady_clock::now();
    const bool caching = config_.leaderboardCache.count() > 0;
    if (caching) {
        std::shared_ptr<const std::string> cached;
        {
            const std::lock_guard lock(leaderboardCache_.mutex);
            // The comparison is strict: with a lifetime of 1000 ms, a text built at 10.0 s still
            // serves a request at 10.9 s, but one at 11.0 s rebuilds it.
            if (leaderboardCache_.text && now - leaderboardCache_.builtAt < config_.leaderboardCache) {
                cached = leaderboardCache_.text;
            }
        }
        if (cached) {
            http::Response response = http::jsonResponse({});
            // The response shares ownership of the text, so a rebuild may replace the cached
            // pointer while this reply is still being sent.
            response.sharedBody = std::move(cached);
            call.reply(std::move(response));
            return;
        }
    }
    std::vector<protocol::LeaderboardRow> rows;
    for (const storage::LeaderboardRow& row : storage_.leaderboard(protocol::leaderboardRows)) {
        rows.push_back({row.name, std::to_string(row.distance), std::to_string(row.score), row.country});
    }
    auto text = std::make_shared<const std::string>(protocol::writeLeaderboard(rows));
    if (caching) {
        // The query ran without the lock, so a slow one holds up no other request; requests that
        // miss together each build their own text.
        const std::lock_guard lock(leaderboardCache_.mutex);
        leaderboardCache_.text = text;
        // The age counts from before the query, so the time spent reading uses up part of the
        // lifetime.
        leaderboardCache_.builtAt = now;
    }
    http::Response response = http::jsonResponse({});
    response.sharedBody = std::move(text);
    call.reply(std::move(response));
}

void GameService::rank(Call& call) {
    const std::string name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    const std::optional<std::int64_t> rank = storage_.rank(name);
    // An unknown name has no rank: the game then shows an empty one.
    call.reply(http::textResponse(200, rank ? std::to_string(*rank) : std::string()));
}

// On false nothing has been sent, and route() goes on to rank(); on true the reply is out and
// rank() must not run.
bool GameService::rankInMemory(Call& call) {
    const std::string name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    const std::optional<std::int64_t> rank = storage_.rankInMemory(name);
    if (!rank) return false;
    call.reply(http::textResponse(200, std::to_string(*rank)));
    return true;
}

void GameService::news(Call& call) { call.reply(http::textResponse(200, protocol::writeNewsLine(storage_.newsVersion()))); }

void GameService::suggestion(Call& call) {
    storage::Suggestion suggestion;
    suggestion.name = optionalText(call.form, protocol::field::name, protocol::maximumNameBytes);
    suggestion.text = requireText(call.form, protocol::field::suggestionText, protocol::maximumSuggestionBytes);
    suggestion.time = call.now;
    const std::string address = call.request.clientAddress;
    // The fields were checked above, so a malformed suggestion gets its 400 without taking a place
    // in the queue.
    inBackground(writePool_, call, [this, suggestion = std::move(suggestion), address] {
        if (config_.suggestionsPerAddress > 0) {
            // The prefix keeps this count apart from other limits kept for the same address.
            const storage::AttemptLimit limit{"suggest:" + address, config_.suggestionsPerAddress,
                                              config_.suggestionWindowSeconds};
            // The attempt is taken before the insert, so a suggestion that then finds no room has
            // still used one.
            if (!storage_.takeAttempts({&limit, 1}, suggestion.time)) {
                throw RequestError(429, "too many suggestions from this address; try again later");
            }
        }
        if (!storage_.addSuggestion(suggestion, config_.suggestionTotalBytes)) {
            // refusal() logs a 429 only as a warning, so the full store gets an error line of its
            // own.
            log::error("the stored suggestions have reached their cap of " +
                       std::to_string(config_.suggestionTotalBytes) +
                       " bytes: new ones are refused until some are removed (docs/OPERATIONS.md)");
            throw RequestError(429, "no room for more suggestions; try again later");
        }
        return http::textResponse(200, "ok\n");
    });
}

void GameService::health(Call& call) {
    using namespace std::chrono;
    const std::int64_t now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    const std::int64_t last = lastChecked_.load(std::memory_order_acquire);
    // Zero needs its own test: a steady clock may start near zero, and "never checked" would then
    // look recent. A check finished at 5.0 s answers probes until just before 6.0 s.
    const bool fresh = last != 0 && now - last < duration_cast<nanoseconds>(seconds(1)).count();
    auto answer = [&call](bool healthy) {
        call.reply(healthy ? http::textResponse(200, "ok\n") : refusal(call.request, 503, "storage takes no writes"));
    };
    // The order matters: a fresh answer must skip the exchange, or the flag would be set with no
    // check to clear it. Whoever gets false here owns the flag.
    if (fresh || checking_.exchange(true)) {
        answer(lastHealthy_.load(std::memory_order_acquire));
        return;
    }
    // The check writes, so it waits for a commit: on a writer thread, not here.
    const bool queued = inBackground(writePool_, call, [this] {
        bool healthy = false;
        try {
            healthy = storage_.healthy();
        } catch (...) {
            // Left set, the flag would keep later probes on the old answer for good.
            checking_.store(false, std::memory_order_release);
            throw;
        }
        // The answer is stored before its time, so a probe that sees the new time also sees the
        // new answer. The flag goes last, so the next probe finds both.
        lastHealthy_.store(healthy, std::memory_order_release);
        lastChecked_.store(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count(),
                           std::memory_order_release);
        checking_.store(false, std::memory_order_release);
        if (!healthy) throw storage::Unavailable("the database takes no writes");
        return http::textResponse(200, "ok\n");
    });
    // The job will never run to clear the flag; inBackground() has already replied 503.
    if (!queued) checking_.store(false, std::memory_order_release);
}

}  // namespace server::api
