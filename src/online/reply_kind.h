#pragma once
// What a finished request that the game reads amounts to. The tests run in this
// order and the first that holds decides: a network failure (no answer at all),
// an HTTP failure (an error status), a request not done yet (the task then ends
// without doing anything), and otherwise the body: for a JSON reply, no JSON
// object or array is no data and anything else is data; a plain-text reply
// (news, rank, leaderboard text) is always data.

#include "platform/net/http_client.h"

namespace game::online {

enum class ReplyKind { networkFailure, httpFailure, notDone, noData, data };

enum class ReplyForm { json, plainText };

ReplyKind classify(const platform::net::HttpResponse& response, ReplyForm form);

// A write (creation, write-backs, shop writes, suggestions) never reads its
// reply: it succeeded when the request finished with neither a network nor an
// HTTP error.
bool writeSucceeded(const platform::net::HttpResponse& response);

}  // namespace game::online
