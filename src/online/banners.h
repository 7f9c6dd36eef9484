#pragma once
// The lines the server calls write to the debug log, exactly as the game has
// always written them (people grep the logs of old builds for them), and who
// writes which.

#include <cstddef>
#include <string_view>

#include "online/reply_kind.h"
#include "platform/net/http_client.h"

namespace game::online {

namespace banner {
// Network and HTTP failures of the main page's record refresh and of the shop's downloads.
inline constexpr std::string_view errorNetwork = "---------------- ERROR network----------------";
inline constexpr std::string_view errorHttp = "---------------- ERROR http----------------";
// Network failure of the sign-in and after-creation downloads.
inline constexpr std::string_view networkError = "---------------- network ERROR ----------------";
// HTTP failure of the sign-in and after-creation downloads, the name check, the news and the rank.
inline constexpr std::string_view error = "---------------- ERROR ----------------";
// A record download or name check whose reply holds no JSON.
inline constexpr std::string_view noData = "---------------- NO DATA ----------------";
// A record arrived for the sign-in or after-creation download; followed by the count line.
inline constexpr std::string_view jsonData = "---------------- JSON DATA ----------------";
inline constexpr std::string_view jsonDataCount = "jsonData.Count:";
// The reachability test failed.
inline constexpr std::string_view offline = "Error. Check internet connection!";
// Creation, full write-backs and suggestions.
inline constexpr std::string_view doneWrite = "done write";
inline constexpr std::string_view didntWrite = "didnt write";
}  // namespace banner

// Who read the reply: the callers differ in the lines they write.
enum class Caller {
    refreshOrShop,  // the main page's record refresh, the shop's downloads in both scenes
    accountPanel,   // the sign-in download and the download after account creation
    nameCheck,      // the creation panel's name check
    news,           // both news tasks of the main page
    rank,           // the leaderboard's rank request
    leaderboard,    // the leaderboard's table request (writes nothing)
};

// Writes the lines of `caller` for a finished read: a failure banner followed
// by the request's error text; "NO DATA"; for the account panels a record's
// "JSON DATA" banner and its key count.
void logReply(Caller caller, ReplyKind kind, const platform::net::HttpResponse& response,
              std::size_t recordKeys = 0);

// "done write", or the error text (for full write-backs) and "didnt write".
void logWrite(bool succeeded, const platform::net::HttpResponse& response, bool withErrorText);

}  // namespace game::online
