#pragma once
// The requests that read no account record: the news line, the player's rank,
// the leaderboard and a suggestion. Each writes its caller's debug-log lines;
// what is shown is the calling component's.

#include <string>
#include <vector>

#include "online/reply_kind.h"
#include "online/server_link.h"
#include "platform/core/task.h"
#include "platform/net/http_client.h"
#include "protocol/leaderboard.h"
#include "protocol/news.h"

namespace game::online {

struct NewsReply {
    ReplyKind kind = ReplyKind::notDone;
    platform::net::HttpResponse response;
    // The news rule applied to the reply text against the app's version (when
    // the kind is data).
    protocol::NewsRead news;
};
// GET "newsdb.php". No reachability test (the signed-in news task makes its own first).
platform::Task fetchNews(ServerLink& link, std::string appVersion, NewsReply& out);

struct RankReply {
    ReplyKind kind = ReplyKind::notDone;
    platform::net::HttpResponse response;
    std::string rank;  // the reply text as the server words it
};
// The leaderboard singles out only an HTTP failure (logged, rank unchanged);
// any other finished request shows `rank`, empty after a network failure.
// POST "userrankdb.php" with "userNamePref".
platform::Task fetchRank(ServerLink& link, RankReply& out);

struct LeaderboardReply {
    ReplyKind kind = ReplyKind::notDone;
    platform::net::HttpResponse response;
    protocol::LeaderboardRead board;  // when the kind is data
};
// GET "userfetchdb.php": the rows in reply order, first place first.
platform::Task fetchLeaderboard(ServerLink& link, LeaderboardReply& out);

// POST "usersuggestiondb.php": "name" by the suggestion rule ("userNamePref" for
// an account, "guest" for a guest on a device that never held one, no field at
// all for a guest that once did) and "suggestionTxt". Logs "done write" or
// "didnt write". `status`, when given, receives the reply's HTTP status (0
// without an answer), so the page can tell a refusal from a lost connection.
platform::Task sendSuggestion(ServerLink& link, std::string text, bool& sent, long* status = nullptr);

}  // namespace game::online
