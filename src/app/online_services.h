#pragma once
// The runner's link to the game server: one HTTP client polled every frame, the
// reachability test, and the ServerLink that the run, the hub and the main page
// find as an engine service. Made after the store and gone before it.

#include <memory>
#include <string>

namespace platform {
class Engine;
class PrefsStore;
}  // namespace platform
namespace platform::net {
class HttpClient;
class NetModule;
class Reachability;
}  // namespace platform::net
namespace game::online {
class ServerLink;
}

namespace app {

class OnlineServices {
public:
    OnlineServices(platform::Engine& engine, platform::PrefsStore& store, std::string serverAddress);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    game::online::ServerLink& link() { return *link_; }

private:
    platform::Engine& engine_;
    std::unique_ptr<platform::net::HttpClient> http_;
    std::unique_ptr<platform::net::Reachability> reachability_;
    std::unique_ptr<platform::net::NetModule> netModule_;
    std::unique_ptr<game::online::ServerLink> link_;
};

// The server's base address without a trailing "/" ("http://127.0.0.1:8765").
std::string normalisedServerAddress(std::string address);

}  // namespace app
