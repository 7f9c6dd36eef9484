#pragma once
// Downloading an account's record from "userlogdb.php": with the session token
// (every download of a signed-in account) or with the typed password (the
// sign-in, whose reply brings the token).
//
// A write-back of the account that is still unsent goes first: the download
// waits for write-backs in flight, sends the unsent record again, and only then
// asks for the record. A record that arrives while the mark still stands (that
// send failed too, or the sign-in had to come first to get a token) is flagged
// `keepLocalValues`: it must not replace the device's values.
//
// The reference parameters must outlive the task step (they normally live in
// the calling task's frame).

#include <string>

#include "online/banners.h"
#include "online/reply_kind.h"
#include "online/server_link.h"
#include "platform/core/task.h"
#include "platform/net/http_client.h"
#include "protocol/record.h"

namespace game::online {

struct RecordReply {
    ReplyKind kind = ReplyKind::notDone;
    platform::net::HttpResponse response;
    protocol::ReceivedRecord record;  // when kind is data
    bool keepLocalValues = false;
};

// Waits until no write-back is in flight, then sends the unsent record of the
// account `name` again, if there is one. Its failure stops nothing.
platform::Task settleUnsentRecord(ServerLink& link, std::string name, std::string token);

// The record of the signed-in account ("userNamePref", "sessionToken").
platform::Task downloadRecord(ServerLink& link, Caller caller, RecordReply& out);
// The record of `name` with `token`.
platform::Task downloadRecordOf(ServerLink& link, std::string name, std::string token, Caller caller,
                                RecordReply& out);
// The sign-in: "name" and "ps". The server checks the password; a wrong one and
// a name without an account both come back as no data. The record carries the
// fresh session token. No write-back is sent here: the token to send one with
// comes with this reply (sign_in.h sends it).
platform::Task signInDownload(ServerLink& link, std::string name, std::string password, RecordReply& out);

}  // namespace game::online
