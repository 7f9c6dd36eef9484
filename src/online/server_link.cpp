/*
 * Turns an endpoint and its form fields into an HTTP request addressed to the link's server and
 * sends it, and lets a caller test for a network beforehand. The link borrows its client, store
 * and reachability test by reference, and owns only the address and the ledger.
 */
#include "online/server_link.h"

#include <utility>

#include "online/banners.h"
#include "platform/core/log.h"
#include "platform/net/http_task.h"

namespace game::online {

ServerLink::ServerLink(platform::net::HttpClient& http, platform::PrefsStore& store,
                       const platform::net::Reachability& reachability, std::string baseAddress)
    : http_(http), store_(store), reachability_(reachability), baseAddress_(std::move(baseAddress)) {}

ServerLink::~ServerLink() {
    // The list of ids is a copy, so cancelling does not disturb the ledger's own entries during
    // the loop. The callbacks of these requests hold a raw pointer to this link.
    for (const platform::net::HttpClient::RequestId id : writeBacks_.requestsInFlight()) http_.cancel(id);
}

platform::net::HttpRequest buildRequest(const ServerLink& link, const protocol::Endpoint& endpoint,
                                        const std::vector<protocol::FormField>& fields) {
    platform::net::HttpRequest request;
    request.method = endpoint.method == protocol::Method::get ? platform::net::HttpRequest::Method::get
                                                              : platform::net::HttpRequest::Method::post;
    request.url = protocol::endpointAddress(link.baseAddress(), endpoint);
    request.form.reserve(fields.size());
    for (const protocol::FormField& field : fields) request.form.push_back({field.name, field.value});
    return request;
}

platform::Pending<platform::net::HttpResponse> send(ServerLink& link, const protocol::Endpoint& endpoint,
                                                    const std::vector<protocol::FormField>& fields) {
    // This path makes no ledger entry and sets no unsent mark; startWriteBack does both for a full
    // write-back.
    return platform::net::send(link.http(), buildRequest(link, endpoint, fields));
}

bool passesReachabilityTest(const ServerLink& link) {
    if (link.reachability().isReachable()) return true;
    platform::log::warning(banner::offline);
    return false;
}

}  // namespace game::online
