#pragma once
// The record refresh of a signed-in account: the main page's continue-signed-in
// download (`mainPageScript` `RequestWebService3`), the shop's downloads before
// a purchase and the shop's refresh when it opens, in both scenes. Each
// downloads the record with the session token and runs the refresh apply; the
// caller then loads the hub or decides the purchase when the outcome is
// `applied`, and shows what its failures show.

#include "online/record_apply.h"
#include "online/server_link.h"
#include "platform/core/task.h"

namespace game::online {

enum class RefreshOutcome {
    offline,         // the reachability test failed: nothing was sent
    notDone,
    networkFailure,
    httpFailure,
    noData,
    applyFailed,     // the record stopped the apply at a field; the keys before it stay
    applied,
};

struct RefreshRequest {
    RefreshScope scope = RefreshScope::allFields;
    // Every copy tests the network first except the hub's refresh when its shop opens.
    bool reachabilityTest = true;
};

platform::Task refreshRecord(ServerLink& link, RefreshRequest request, RefreshOutcome& out);

}  // namespace game::online
