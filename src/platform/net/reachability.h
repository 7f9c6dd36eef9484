#pragma once
// Whether the device has any network at all, asked before the requests that the
// game only makes when it is online. On the desktop: forced off by a setting
// (or RUNNER_OFFLINE=1), always on when the game server is on this machine (the
// embedded server is reached over loopback), else on when any network interface
// other than loopback is up.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

struct NetworkInterface {
    std::string name;
    bool up = false;        // administratively up and running
    bool loopback = false;
    bool hasAddress = false;  // holds an IPv4 or IPv6 address
};

// The machine's interfaces as getifaddrs() reports them.
std::vector<NetworkInterface> listNetworkInterfaces();

// True for an http(s) address whose host is "localhost", 127.x.x.x or [::1].
bool isLoopbackUrl(std::string_view url);

class Reachability {
public:
    struct Settings {
        bool forceOffline = false;
        std::string serverUrl;  // the game server's base address
    };
    using InterfaceLister = std::function<std::vector<NetworkInterface>()>;

    // Settings from the environment: RUNNER_OFFLINE (non-empty and not "0")
    // forces offline, RUNNER_SERVER_URL names the server.
    static Settings settingsFromEnvironment();

    Reachability();
    explicit Reachability(Settings settings, InterfaceLister lister = listNetworkInterfaces);

    bool isReachable() const;

    void setForcedOffline(bool offline) { settings_.forceOffline = offline; }
    void setServerUrl(std::string url) { settings_.serverUrl = std::move(url); }
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    InterfaceLister lister_;
};

}  // namespace platform::net
