/*
 * Builds the account requests, awaits the replies to two of them and turns those into results for
 * the caller. The name check and the creation are coroutines that send through the ServerLink and
 * write to the caller's references, so the link and those variables must live until the task ends.
 * The shop's write is only built here, from the values in the link's store.
 */
#include "online/account_calls.h"

#include <optional>

#include "online/banners.h"
#include "online/reply_kind.h"
#include "online/session.h"
#include "online/unsent_record.h"
#include "platform/core/log.h"
#include "progress/keys.h"
#include "protocol/record.h"
#include "protocol/requests.h"

namespace game::online {

// The name is taken by value so that the coroutine holds its own copy while it is suspended.
platform::Task checkName(ServerLink& link, std::string name, NameCheckOutcome& out) {
    if (!passesReachabilityTest(link)) {
        out = NameCheckOutcome::offline;
        co_return;
    }
    const platform::net::HttpResponse reply =
        co_await send(link, protocol::endpoint::nameCheck, protocol::nameOnlyForm(name));
    const ReplyKind kind = classify(reply, ReplyForm::json);
    logReply(Caller::nameCheck, kind, reply);
    switch (kind) {
        case ReplyKind::networkFailure: out = NameCheckOutcome::networkFailure; break;
        case ReplyKind::httpFailure: out = NameCheckOutcome::httpFailure; break;
        case ReplyKind::notDone: out = NameCheckOutcome::notDone; break;
        case ReplyKind::noData: out = NameCheckOutcome::free; break;
        case ReplyKind::data: out = NameCheckOutcome::taken; break;
    }
}

platform::Task createAccount(ServerLink& link, std::string name, std::string country, std::string password,
                             bool& created, long* status) {
    const platform::net::HttpResponse reply =
        co_await send(link, protocol::endpoint::create, protocol::creationForm(name, country, password));
    // Set only once the reply is in; before that the caller's variable keeps its old value.
    created = false;
    if (status != nullptr) *status = reply.status;
    if (writeSucceeded(reply)) {
        // A successful reply with a missing or empty token still counts as not created, and "didnt
        // write" follows the error line.
        const std::optional<std::string> token = protocol::readCreationReply(reply.body);
        if (token && !token->empty()) {
            storeSessionToken(link.store(), *token);
            // An unsent record under another name is left alone.
            if (isUnsent(link.store(), name)) clearUnsent(link.store());
            created = true;
        } else {
            platform::log::error("the server created the account but sent no session token with it");
        }
    }
    logWrite(created, reply, /*withErrorText=*/false);
}

platform::net::HttpRequest shopWriteRequest(ServerLink& link, protocol::ShopItem item) {
    platform::PrefsStore& store = link.store();
    const protocol::AccountKeyReader read = [&store](std::string_view key) { return store.getInt(key); };
    return buildRequest(link, protocol::endpoint::shopWrite,
                        protocol::shopWriteForm(item, store.getString(progress::key::userNamePref), read,
                                                sessionToken(store)));
}

}  // namespace game::online
