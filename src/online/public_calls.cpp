/*
 * Runs the news, rank, leaderboard and suggestion requests as tasks that write their result into
 * an object the caller must keep alive until the task ends. The three reads take one path: send,
 * classify as plain text, log, then fill the parsed part only when the kind is data. The
 * suggestion is judged as a write instead, by `writeSucceeded`.
 */
#include "online/public_calls.h"

#include <optional>

#include "online/banners.h"
#include "platform/core/log.h"
#include "progress/keys.h"
#include "protocol/requests.h"
#include "protocol/suggestion.h"

namespace game::online {

platform::Task fetchNews(ServerLink& link, std::string appVersion, NewsReply& out) {
    out.response = co_await send(link, protocol::endpoint::news);
    out.kind = classify(out.response, ReplyForm::plainText);
    logReply(Caller::news, out.kind, out.response);
    // `appVersion` is taken by value so that it still exists after the wait. Any kind but data
    // leaves `out.news` untouched.
    if (out.kind == ReplyKind::data) out.news = protocol::readNews(out.response.body, appVersion);
}

platform::Task fetchRank(ServerLink& link, RankReply& out) {
    const std::string name = link.store().getString(progress::key::userNamePref);
    out.response = co_await send(link, protocol::endpoint::rank, protocol::nameOnlyForm(name));
    out.kind = classify(out.response, ReplyForm::plainText);
    logReply(Caller::rank, out.kind, out.response);
    if (out.kind == ReplyKind::data) out.rank = out.response.body;
}

platform::Task fetchLeaderboard(ServerLink& link, LeaderboardReply& out) {
    out.response = co_await send(link, protocol::endpoint::leaderboard);
    out.kind = classify(out.response, ReplyForm::plainText);
    logReply(Caller::leaderboard, out.kind, out.response);
    if (out.kind != ReplyKind::data) co_return;
    out.board = protocol::readLeaderboard(out.response.body);
    // A board cut short keeps its rows and the kind stays data, so a caller that needs the whole
    // list must check `board.complete`.
    if (!out.board.complete) {
        platform::log::warning("the leaderboard from the server could not be read in full (" +
                               std::to_string(out.board.rows.size()) + " rows read)");
    }
}

platform::Task sendSuggestion(ServerLink& link, std::string text, bool& sent, long* status) {
    const platform::PrefsStore& store = link.store();
    // Settled before the request goes out, so an account change during the wait does not alter the
    // name sent.
    const std::optional<std::string> name = protocol::suggestionName(
        store.getInt(progress::key::asGuest), store.getString(progress::key::userNamePref));
    const platform::net::HttpResponse reply =
        co_await send(link, protocol::endpoint::suggestion, protocol::suggestionForm(name, text));
    sent = writeSucceeded(reply);
    if (status != nullptr) *status = reply.status;
    logWrite(sent, reply, /*withErrorText=*/false);
}

}  // namespace game::online
