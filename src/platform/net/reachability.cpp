/*
 * Answers whether the network is usable from three sources in turn: the forced-offline setting,
 * the server address, and the system's interface list. Nothing is cached, so a changed setting or
 * interface counts from the next question on. The interface list comes through a replaceable
 * function, which lets a caller supply its own.
 */
#include "platform/net/reachability.h"

#include "platform/core/log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

namespace platform::net {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The host part of "scheme://[user@]host[:port][/...]", brackets of an IPv6 host kept.
std::string hostOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    const auto at = rest.rfind('@');
    if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    // An IPv6 host contains colons itself, so it must be cut at its bracket and not at the first
    // colon.
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? std::string{} : lowerCase(rest.substr(0, close + 1));
    }
    return lowerCase(rest.substr(0, rest.find(':')));
}

}  // namespace

std::vector<NetworkInterface> listNetworkInterfaces() {
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::error(std::string("network: cannot list the interfaces: ") + std::strerror(errno));
        return interfaces;
    }
    // getifaddrs gives one entry per address; merge them by interface name.
    std::map<std::string, NetworkInterface> byName;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        // The first entry of a name creates the item and later ones update it. The flags are
        // rewritten each time, but hasAddress is only ever set, so an entry of another address
        // family cannot clear it.
        NetworkInterface& item = byName[entry->ifa_name];
        item.name = entry->ifa_name;
        item.up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        item.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
            item.hasAddress = true;
        }
    }
    // The names were copied into strings, so nothing kept points into the freed list.
    freeifaddrs(list);
    interfaces.reserve(byName.size());
    for (auto& [name, item] : byName) interfaces.push_back(std::move(item));
    return interfaces;
}

bool isLoopbackUrl(std::string_view url) {
    // Without "://" the whole text is compared; a bare "http" passes but then has an empty host,
    // which inet_pton refuses.
    const std::string scheme = lowerCase(url.substr(0, url.find("://")));
    if (scheme != "http" && scheme != "https") return false;
    const std::string host = hostOf(url);
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

Reachability::Settings Reachability::settingsFromEnvironment() {
    Settings settings;
    const char* offline = std::getenv("RUNNER_OFFLINE");
    settings.forceOffline = offline != nullptr && *offline != '\0' && std::string_view(offline) != "0";
    if (const char* url = std::getenv("RUNNER_SERVER_URL")) settings.serverUrl = url;
    return settings;
}

Reachability::Reachability() : Reachability(settingsFromEnvironment()) {}

Reachability::Reachability(Settings settings, InterfaceLister lister)
    : settings_(std::move(settings)), lister_(std::move(lister)) {}

bool Reachability::isReachable() const {
    // Tested first, so forcing offline wins even over a server on this machine.
    if (settings_.forceOffline) return false;
    if (isLoopbackUrl(settings_.serverUrl)) return true;
    if (!lister_) return false;
    const std::vector<NetworkInterface> interfaces = lister_();
    return std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterface& item) {
        // All three must hold for the same interface; one that is up but has no IP address does
        // not count.
        return item.up && !item.loopback && item.hasAddress;
    });
}

}  // namespace platform::net
