#pragma once
// The creation panel's requests and the shop's write: the name check
// (`LoadJSONUsers` `RequestWebService2`), the creation (`sendTextTonewuserFile`)
// and the four totals of a purchase ("updateresultdb2.php").

#include <string>

#include "online/server_link.h"
#include "platform/core/task.h"
#include "platform/net/http_client.h"
#include "protocol/fields.h"

namespace game::online {

enum class NameCheckOutcome {
    offline,         // the reachability test failed: nothing was sent
    notDone,
    networkFailure,
    httpFailure,
    taken,           // any JSON in the reply
    free,            // no JSON
};

// Tests the network, asks whether `name` is taken and logs the name check's lines.
platform::Task checkName(ServerLink& link, std::string name, NameCheckOutcome& out);

// Creates the account with the game's starting values. On success the server's
// session token is stored under "sessionToken", an old unsent record of an
// account of the same name is given up (that account no longer exists, or the
// server would have refused the name), and "done write" is logged; otherwise
// "didnt write". No reachability test. `status`, when given, receives the
// reply's HTTP status (0 without an answer): 409 a name taken meanwhile, 400 a
// name or password the server's rules refuse, 429 too many creations.
platform::Task createAccount(ServerLink& link, std::string name, std::string country, std::string password,
                             bool& created, long* status = nullptr);

// The shop's write of one item for the signed-in account, with its token; the
// values are computed from the account keys now. The shop sends it with its own
// reply handler, which must run even after the scene that bought is gone, and
// reads the reply itself (writeSucceeded).
platform::net::HttpRequest shopWriteRequest(ServerLink& link, protocol::ShopItem item);

}  // namespace game::online
