#include "online/sign_in.h"

#include <optional>

#include "online/record_apply.h"
#include "online/record_download.h"
#include "online/session.h"
#include "online/transfer.h"
#include "online/unsent_record.h"
#include "online/write_back.h"
#include "platform/core/log.h"
#include "progress/keys.h"
#include "protocol/fields.h"

namespace game::online {
namespace {

enum class Panel { signIn, creation };

SignInOutcome failureOutcome(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::networkFailure: return SignInOutcome::networkFailure;
        case ReplyKind::httpFailure: return SignInOutcome::httpFailure;
        case ReplyKind::noData: return SignInOutcome::noAccount;
        case ReplyKind::notDone:
        case ReplyKind::data: break;
    }
    return SignInOutcome::notDone;
}

// The account keys are about to hold another account's values: an unsent
// record of the account signed in before can no longer be sent from them.
void dropUnsentRecordOfAnotherAccount(platform::PrefsStore& store, const std::string& name) {
    const std::optional<UnsentRecord> unsent = unsentRecord(store);
    if (!unsent || unsent->name == name) return;
    platform::log::warning("the record of account \"" + unsent->name +
                           "\" never reached the server and is given up: another account signs in on this device");
    clearUnsent(store);
}

// The sign-in apply with the record at hand, and the transfer when it is due.
void applyAndTransfer(ServerLink& link, Panel panel, const RecordReply& reply, const std::string& name,
                      const std::string& token, SignInResult& out) {
    platform::PrefsStore& store = link.store();
    if (!reply.keepLocalValues) dropUnsentRecordOfAnotherAccount(store, name);
    const SignInApplyResult applied = applySignIn(store, reply.record, token, reply.keepLocalValues);
    if (!applied.complete) {
        out.outcome = SignInOutcome::applyFailed;
        return;
    }
    if (applied.transferDue) {
        transferGuestProgress(store);
        if (panel == Panel::creation && !passesReachabilityTest(link)) {
            // Nothing leaves, so the transferred values are unsent until the next download.
            markUnsent(store, store.getString(progress::key::userNamePref), protocol::WriteBackOrder::signInAndUnlock);
            out.writeBackOffline = true;
        } else {
            // Not awaited: the hub loads while it travels, and its reply only
            // settles the unsent mark.
            (void)startWriteBack(link, protocol::WriteBackOrder::signInAndUnlock);
        }
        store.setInt(progress::key::firstTimeEverplayed, 1);
        out.transferred = true;
    }
    out.outcome = SignInOutcome::applied;
}

}  // namespace

platform::Task signIn(ServerLink& link, std::string name, std::string password, SignInResult& out) {
    RecordReply reply;
    co_await signInDownload(link, name, std::move(password), reply);
    if (reply.kind != ReplyKind::data) {
        out.outcome = failureOutcome(reply.kind);
        co_return;
    }
    const std::optional<std::string> token = reply.record.text(protocol::field::token);
    if (!token || token->empty()) {
        platform::log::error("the sign-in reply carries no session token; nothing of it was applied");
        out.outcome = SignInOutcome::applyFailed;
        co_return;
    }
    // The record was read before this device's unsent write-back of the
    // account could go (it needs the token): send it now; the record itself
    // then does not replace the device's values (keepLocalValues).
    if (reply.keepLocalValues) co_await settleUnsentRecord(link, name, *token);
    applyAndTransfer(link, Panel::signIn, reply, name, *token, out);
}

platform::Task openCreatedAccount(ServerLink& link, std::string name, SignInResult& out) {
    const std::string token = sessionToken(link.store());
    RecordReply reply;
    co_await downloadRecordOf(link, name, token, Caller::accountPanel, reply);
    if (reply.kind != ReplyKind::data) {
        out.outcome = failureOutcome(reply.kind);
        co_return;
    }
    applyAndTransfer(link, Panel::creation, reply, name, token, out);
}

}  // namespace game::online
