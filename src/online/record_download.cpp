/*
 * Fetches an account's record, by session token or by typed password, and fills the caller's
 * `RecordReply`. The token path first runs `settleUnsentRecord`, then sends its request; the
 * password path sends at once. Both finish in `readInto`, which classifies, parses and logs the
 * reply.
 */
#include "online/record_download.h"

#include <optional>
#include <utility>

#include "online/session.h"
#include "online/unsent_record.h"
#include "online/write_back.h"
#include "platform/core/log.h"
#include "progress/keys.h"
#include "protocol/requests.h"

namespace game::online {
namespace {

void readInto(RecordReply& out, Caller caller, const std::string& name, const ServerLink& link) {
    out.kind = classify(out.response, ReplyForm::json);
    if (out.kind == ReplyKind::data) {
        // A body that `readRecord` turns down becomes an empty record while the kind stays data,
        // so the fault shows up only when the record is applied.
        out.record = protocol::readRecord(out.response.body).value_or(protocol::ReceivedRecord{});
        // Asked after the reply, so a resend that cleared the mark before the download counts.
        out.keepLocalValues = isUnsent(link.store(), name);
    }
    logReply(caller, out.kind, out.response, out.record.count());
}

}  // namespace

platform::Task settleUnsentRecord(ServerLink& link, std::string name, std::string token) {
    if (link.writeBacks().inFlight() > 0) {
        co_await platform::waitUntil([&link] { return link.writeBacks().inFlight() == 0; });
    }
    // Read after the wait, since a write-back that was in flight may have changed what is unsent.
    // Another account's record is left alone.
    const std::optional<UnsentRecord> unsent = unsentRecord(link.store());
    if (!unsent || unsent->name != name) co_return;
    platform::log::info("sending the account record that has not reached the server yet");
    const platform::net::HttpResponse reply = co_await startWriteBack(link, unsent->order, name, token);
    logWrite(writeSucceeded(reply), reply, /*withErrorText=*/true);
}

platform::Task downloadRecord(ServerLink& link, Caller caller, RecordReply& out) {
    co_await downloadRecordOf(link, link.store().getString(progress::key::userNamePref),
                              sessionToken(link.store()), caller, out);
}

platform::Task downloadRecordOf(ServerLink& link, std::string name, std::string token, Caller caller,
                                RecordReply& out) {
    co_await settleUnsentRecord(link, name, token);
    out.response = co_await send(link, protocol::endpoint::record, protocol::recordDownloadForm(name, token));
    readInto(out, caller, name, link);
}

platform::Task signInDownload(ServerLink& link, std::string name, std::string password, RecordReply& out) {
    out.response = co_await send(link, protocol::endpoint::record, protocol::signInForm(name, password));
    readInto(out, Caller::accountPanel, name, link);
}

}  // namespace game::online
