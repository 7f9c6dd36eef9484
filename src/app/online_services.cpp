#include "app/online_services.h"

#include "online/server_link.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/net_module.h"
#include "platform/net/reachability.h"

namespace app {

std::string normalisedServerAddress(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

namespace {

// A request that has not finished after this long takes the network-error path
// of its caller: a player waits about as long as a phone's own apps let them.
platform::net::HttpClient::Settings requestLimits() {
    platform::net::HttpClient::Settings settings;
    settings.connectTimeout = std::chrono::seconds(10);
    settings.totalTimeout = std::chrono::seconds(15);
    return settings;
}

}  // namespace

OnlineServices::OnlineServices(platform::Engine& engine, platform::PrefsStore& store, std::string serverAddress)
    : engine_(engine), http_(std::make_unique<platform::net::HttpClient>(requestLimits())) {
    const std::string base = normalisedServerAddress(std::move(serverAddress));
    platform::net::Reachability::Settings settings = platform::net::Reachability::settingsFromEnvironment();
    settings.serverUrl = base;
    reachability_ = std::make_unique<platform::net::Reachability>(settings);
    netModule_ = std::make_unique<platform::net::NetModule>(engine_, *http_, *reachability_);
    link_ = std::make_unique<game::online::ServerLink>(*http_, store, *reachability_, base);
    engine_.provide<game::online::ServerLink>(link_.get());
    platform::log::info("game server: " + base);
}

OnlineServices::~OnlineServices() {
    if (engine_.service<game::online::ServerLink>() == link_.get()) engine_.provide<game::online::ServerLink>(nullptr);
    // The link first (it drops its write-backs in flight), then the client.
    link_.reset();
    netModule_.reset();
    reachability_.reset();
    http_.reset();
}

}  // namespace app
