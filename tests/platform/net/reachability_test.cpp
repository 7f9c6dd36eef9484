/*
 * Checks how three inputs decide whether the network counts as reachable: a forced-offline switch,
 * the server's URL and the list of network interfaces. The switch wins over everything, a loopback
 * server then needs no interface, and any other server needs one that is suitable. Most tests pass
 * in a function that returns a made-up interface list, so their results do not depend on the
 * machine; the last two use the process environment and the real interfaces.
 */
#include "platform/net/reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::net::isLoopbackUrl;
using platform::net::NetworkInterface;
using platform::net::Reachability;

// The returned function holds its own copy of the list, so it can be called repeatedly after the
// argument is gone.
Reachability::InterfaceLister listing(std::vector<NetworkInterface> interfaces) {
    return [interfaces] { return interfaces; };
}

// The three flags are, in order: up, loopback, has an address.
const NetworkInterface loopback{"lo", true, true, true};
const NetworkInterface wifiUp{"wlan0", true, false, true};
const NetworkInterface wifiDown{"wlan0", false, false, true};
const NetworkInterface cableWithoutAddress{"eth0", true, false, false};

TEST(Reachability, NeedsAnInterfaceBesidesLoopbackThatIsUpWithAnAddress) {
    struct Case {
        std::vector<NetworkInterface> interfaces;
        bool reachable;
    };
    // Each refused list fails for a different reason: empty, loopback only, interface down, or no
    // address. In the last case an interface that is down does not spoil one that works.
    const std::vector<Case> cases = {
        {{}, false},
        {{loopback}, false},
        {{loopback, wifiDown}, false},
        {{loopback, cableWithoutAddress}, false},
        {{loopback, wifiUp}, true},
        {{wifiDown, wifiUp}, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The server must not be a loopback one here, or the interfaces would not matter.
        const Reachability reachability({false, "https://game.example.com"}, listing(cases[i].interfaces));
        EXPECT_EQ(reachability.isReachable(), cases[i].reachable);
    }
}

TEST(Reachability, LoopbackServerIsAlwaysReachableUnlessForcedOffline) {
    Reachability reachability({false, "http://127.0.0.1:8765/"}, listing({loopback}));
    EXPECT_TRUE(reachability.isReachable());
    reachability.setForcedOffline(true);
    EXPECT_FALSE(reachability.isReachable());
    reachability.setForcedOffline(false);
    // The interfaces are unchanged, so the answer turns to false because of the new URL alone.
    reachability.setServerUrl("https://game.example.com/");
    EXPECT_FALSE(reachability.isReachable());
}

TEST(Reachability, ForcedOfflineWinsOverEveryInterface) {
    const Reachability reachability({true, "https://game.example.com"}, listing({loopback, wifiUp}));
    EXPECT_FALSE(reachability.isReachable());
}

TEST(Reachability, LoopbackAddresses) {
    struct Case {
        std::string url;
        bool loopback;
    };
    // The host itself must be loopback: any 127.x.x.x address, localhost in any case, or [::1],
    // with port and user part ignored. Loopback text inside a longer host name, a query or a
    // fragment does not count, nor does a missing scheme or one other than http and https.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8765/", true},
        {"http://127.3.4.5", true},
        {"https://localhost/", true},
        {"HTTP://LOCALHOST:80", true},
        {"http://[::1]:8080/x", true},
        {"http://user@127.0.0.1/", true},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"https://example.com/?next=http://127.0.0.1", false},
        {"http://example.com#127.0.0.1", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isLoopbackUrl(c.url), c.loopback);
    }
}

TEST(Reachability, SettingsFromTheEnvironment) {
    struct Case {
        const char* offline;
        bool forced;
    };
    // Unset, empty and "0" leave the switch off; "1" and "yes" turn it on.
    for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true},
                         Case{"yes", true}}) {
        SCOPED_TRACE(c.offline == nullptr ? "(unset)" : c.offline);
        if (c.offline == nullptr) {
            unsetenv("RUNNER_OFFLINE");
        } else {
            setenv("RUNNER_OFFLINE", c.offline, 1);
        }
        setenv("RUNNER_SERVER_URL", "http://127.0.0.1:9/", 1);
        const Reachability::Settings settings = Reachability::settingsFromEnvironment();
        EXPECT_EQ(settings.forceOffline, c.forced);
        EXPECT_EQ(settings.serverUrl, "http://127.0.0.1:9/");
        // A default-constructed object takes its settings from the environment. The server set
        // above is loopback, so the machine's interfaces play no part and only the switch decides.
        EXPECT_EQ(Reachability().isReachable(), !c.forced);
    }
    // The environment belongs to the whole process, so the variables are removed to keep them from
    // later tests.
    unsetenv("RUNNER_OFFLINE");
    unsetenv("RUNNER_SERVER_URL");
}

TEST(Reachability, RealInterfacesIncludeLoopback) {
    const std::vector<NetworkInterface> interfaces = platform::net::listNetworkInterfaces();
    bool sawLoopback = false;
    for (const NetworkInterface& item : interfaces) sawLoopback = sawLoopback || (item.loopback && item.up);
    EXPECT_TRUE(sawLoopback);
}

}  // namespace
