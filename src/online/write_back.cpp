/*
 * Builds the form from the account keys, marks the record unsent, enters the write-back in the
 * link's ledger and sends it. The reply callback then removes the entry and may clear the mark,
 * before any waiting task goes on.
 */
#include "online/write_back.h"

#include <string>
#include <utility>

#include "online/banners.h"
#include "online/reply_kind.h"
#include "online/session.h"
#include "online/unsent_record.h"
#include "progress/keys.h"
#include "protocol/requests.h"

namespace game::online {

platform::Pending<platform::net::HttpResponse> startWriteBack(ServerLink& link, protocol::WriteBackOrder order) {
    const std::string name = link.store().getString(progress::key::userNamePref);
    const std::string token = sessionToken(link.store());
    return startWriteBack(link, order, name, token);
}

platform::Pending<platform::net::HttpResponse> startWriteBack(ServerLink& link, protocol::WriteBackOrder order,
                                                              std::string_view name, std::string_view token) {
    platform::PrefsStore& store = link.store();
    const protocol::AccountKeyReader read = [&store](std::string_view key) { return store.getInt(key); };
    const std::vector<protocol::FormField> fields = protocol::writeBackForm(order, name, read, token);

    markUnsent(store, name, order);
    const WriteBackLedger::Serial serial = link.writeBacks().begin();
    const platform::Completer<platform::net::HttpResponse> completer;
    // The callback outlives this call, so it keeps a pointer to the link, whose destructor cancels
    // the attached requests, and its own copy of the name, as the view's text may be gone by then.
    ServerLink* const owner = &link;
    const platform::net::HttpClient::RequestId id = link.http().send(
        buildRequest(link, protocol::endpoint::writeBack, fields),
        [owner, serial, completer, account = std::string(name)](const platform::net::HttpResponse& response) {
            // With serials 1 and 2 both in flight, a success of 1 leaves the mark and a success of
            // 2 clears it, whichever reply comes first. The name test spares a mark since set for
            // another account.
            owner->writeBacks().end(serial);
            // Only the latest write-back speaks for the keys as they are now.
            if (writeSucceeded(response) && owner->writeBacks().isLatest(serial) &&
                isUnsent(owner->store(), account)) {
                clearUnsent(owner->store());
            }
            completer.complete(response);
        });
    // Should the reply arrive before send returns, its entry is already gone and attach changes
    // nothing.
    link.writeBacks().attach(serial, id);
    return completer.pending();
}

platform::Task writeBack(ServerLink& link, protocol::WriteBackOrder order, bool* succeeded) {
    const platform::net::HttpResponse reply = co_await startWriteBack(link, order);
    const bool ok = writeSucceeded(reply);
    logWrite(ok, reply, /*withErrorText=*/true);
    if (succeeded != nullptr) *succeeded = ok;
}

}  // namespace game::online
