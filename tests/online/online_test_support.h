#pragma once
// What the online tests share: a device (store, HTTP client, reachability,
// clocks and tasks, the server link) that runs the game's real client code the
// way the frame loop does, and a fixture per backend with the real
// runner-server behind a recording proxy.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/refresh.h"
#include "online/server_link.h"
#include "platform/core/log.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/store/prefs_store.h"
#include "protocol/fields.h"
#include "recording_proxy.h"
#include "support/refusing_port.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace onlinetest {

// The real runner-server over a fresh database of either backend (the
// PostgreSQL cases skip without RUNNER_TEST_PG_URL).
using test_support::backends;
using test_support::CommandResult;
using test_support::ServerProcess;
using test_support::TestDatabase;
// A loopback port that refuses every connection (a network failure).
using test_support::RefusingPort;

// One phone: its own store and its own link to a server address.
class Device {
public:
    explicit Device(const std::string& baseAddress);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    platform::PrefsStore& store() { return *store_; }
    game::online::ServerLink& link() { return *link_; }
    void setOffline(bool offline) { reachability_.setForcedOffline(offline); }

    // Starts the task and runs frames (poll the client, then the task phase)
    // until it has ended; false when it had not ended after a generous limit.
    bool run(platform::Task task);
    // Runs frames until nothing is in flight on the HTTP client.
    bool settle();
    // Starts a task without waiting for it; stop() drops it as a scene change would.
    platform::TaskHandle start(platform::Task task);
    void stop(platform::TaskHandle handle) { scheduler_.stop(handle); }
    // Talks to another address from now on (same store, same HTTP client).
    void pointAt(const std::string& baseAddress);

private:
    void frame();

    std::unique_ptr<platform::PrefsStore> store_;
    platform::net::HttpClient http_;
    platform::net::Reachability reachability_;
    platform::Time time_;
    platform::TaskScheduler scheduler_{time_};
    std::unique_ptr<game::online::ServerLink> link_;
};

// The first-start-up state of a guest device: 3 rhino rides, 3 slow-downs,
// every guest challenge code 11111, "asGuest" 1.
void makeFreshGuest(platform::PrefsStore& store);

// Integer keys and their values, for a compact check of many keys at once.
using KeyValues = std::map<std::string, int>;
KeyValues readKeys(const platform::PrefsStore& store, const std::vector<std::string>& keys);

// Every account key of the record ("Score1" ... "rhinoCounteronline").
std::vector<std::string> accountKeys();

// The full write-back in `order` from the device; whether the server took it.
bool writeBack(Device& device, protocol::WriteBackOrder order);
// The record refresh from the device, and how it ended.
game::online::RefreshOutcome refresh(Device& device,
                                     game::online::RefreshScope scope = game::online::RefreshScope::allFields,
                                     bool reachabilityTest = true);

class OnlineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string address() const { return proxy->baseAddress(); }
    // A device that talks to the server through the proxy.
    std::unique_ptr<Device> newDevice() const { return std::make_unique<Device>(address()); }

    // Creates the account from `device` the way the creation panel does
    // (creation, then the record of the new account applied); returns whether
    // both went through.
    bool createFromDevice(Device& device, const std::string& name, const std::string& password = "secret12",
                          const std::string& country = "Germany");

    // A device signed in to a new account of its own (created from it, with no
    // transfer: the device counts as having transferred before).
    std::unique_ptr<Device> signedInDevice(const std::string& name, const std::string& password = "secret12");

    // The account's record as the server keeps it (the operator's export);
    // empty when there is no such account.
    std::map<std::string, int> serverRecord(const std::string& name) const;

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<RecordingProxy> proxy;
    platform::log::Capture log;
};

std::string backendName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace onlinetest
