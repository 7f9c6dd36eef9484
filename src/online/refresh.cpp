/*
 * Downloads the signed-in account's record, applies it to the device's store and boils each way
 * this can end down to one `RefreshOutcome`.
 */
#include "online/refresh.h"

#include "online/record_download.h"

namespace game::online {

platform::Task refreshRecord(ServerLink& link, RefreshRequest request, RefreshOutcome& out) {
    // The test runs only when the request asks for it; a failed one ends the task before anything
    // is sent.
    if (request.reachabilityTest && !passesReachabilityTest(link)) {
        out = RefreshOutcome::offline;
        co_return;
    }
    RecordReply reply;
    co_await downloadRecord(link, Caller::refreshOrShop, reply);
    switch (reply.kind) {
        case ReplyKind::notDone: out = RefreshOutcome::notDone; co_return;
        case ReplyKind::networkFailure: out = RefreshOutcome::networkFailure; co_return;
        case ReplyKind::httpFailure: out = RefreshOutcome::httpFailure; co_return;
        case ReplyKind::noData: out = RefreshOutcome::noData; co_return;
        case ReplyKind::data: break;
    }
    // `applyFailed` does not mean unchanged: fields before the faulty one may already be stored.
    const ApplyResult applied = applyRefresh(link.store(), reply.record, request.scope, reply.keepLocalValues);
    out = applied.complete ? RefreshOutcome::applied : RefreshOutcome::applyFailed;
}

}  // namespace game::online
