#pragma once
// The full write-back: every account key to "usersupdatedb2.php", with "name",
// "transfered" = 1 and the session token, in one of the game's two field
// orders (the sign-in apply and the hub's unlock use one, the end of a run the
// other). The values are read from the account keys when the request is built.
//
// The record is marked unsent on the device before the request leaves, and the
// mark is cleared when the server took it (unsent_record.h). The bookkeeping
// happens when the reply comes, whether or not a task still waits for it: the
// write-back that the sign-in starts on its way to the hub keeps its mark right
// after the scene it came from is gone.

#include <string_view>

#include "online/server_link.h"
#include "platform/core/task.h"
#include "platform/net/http_client.h"
#include "protocol/fields.h"

namespace game::online {

// Sends the write-back of the signed-in account ("userNamePref", "sessionToken").
platform::Pending<platform::net::HttpResponse> startWriteBack(ServerLink& link, protocol::WriteBackOrder order);
// The same for an explicit account and token (the unsent record of an account
// that is signing in again).
platform::Pending<platform::net::HttpResponse> startWriteBack(ServerLink& link, protocol::WriteBackOrder order,
                                                              std::string_view name, std::string_view token);

// The senders' task step: sends the write-back, waits for the reply and logs
// "done write", or the error text and "didnt write". `succeeded`, when given,
// receives the outcome. Nothing is shown and nothing else is stored.
platform::Task writeBack(ServerLink& link, protocol::WriteBackOrder order, bool* succeeded = nullptr);

}  // namespace game::online
