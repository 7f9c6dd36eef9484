#pragma once
// What every call to the game server needs: the HTTP client, the store, the
// reachability test and the server's base address. The app makes one link for
// the whole session and hands it to the components that talk to the server;
// it outlives every scene.
//
//   platform::Task mainPageScript::RequestWebService3() {
//       game::online::RefreshResult result;
//       co_await game::online::refreshRecord(link, {...}, result);
//   }
//
// The link also keeps the device's account of full write-backs in flight
// (write_back_ledger.h), so that a download never overtakes one. It must be
// destroyed before its HTTP client and its store.

#include <string>
#include <vector>

#include "online/write_back_ledger.h"
#include "platform/core/task.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/store/prefs_store.h"
#include "protocol/endpoints.h"
#include "protocol/form.h"

namespace game::online {

class ServerLink {
public:
    ServerLink(platform::net::HttpClient& http, platform::PrefsStore& store,
               const platform::net::Reachability& reachability, std::string baseAddress);
    // Drops the write-backs still in flight: their replies must not reach a
    // ledger that is gone.
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    platform::net::HttpClient& http() { return http_; }
    platform::PrefsStore& store() { return store_; }
    const platform::PrefsStore& store() const { return store_; }
    const platform::net::Reachability& reachability() const { return reachability_; }
    const std::string& baseAddress() const { return baseAddress_; }
    WriteBackLedger& writeBacks() { return writeBacks_; }

private:
    platform::net::HttpClient& http_;
    platform::PrefsStore& store_;
    const platform::net::Reachability& reachability_;
    std::string baseAddress_;
    WriteBackLedger writeBacks_;
};

// The request of an endpoint with its form fields in the order given.
platform::net::HttpRequest buildRequest(const ServerLink& link, const protocol::Endpoint& endpoint,
                                        const std::vector<protocol::FormField>& fields);

// Sends a request; a task awaits the reply.
platform::Pending<platform::net::HttpResponse> send(ServerLink& link, const protocol::Endpoint& endpoint,
                                                    const std::vector<protocol::FormField>& fields = {});

// The reachability test of the calls that make it: false (and the log line
// "Error. Check internet connection!") when the device has no network.
bool passesReachabilityTest(const ServerLink& link);

}  // namespace game::online
