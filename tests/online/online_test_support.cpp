/*
 * Lets a test drive the game's online client by hand, one frame at a time. A Device polls its HTTP
 * client and then resumes its tasks in each frame, so a request and the task waiting for it
 * advance together. The free helpers run one client task to its end on such a device and hand back
 * what it reported. The fixture starts a database, then a server on it, then a proxy in front of
 * the server, and its account helpers need that chain to be up.
 */
#include "online_test_support.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "online/account_calls.h"
#include "online/sign_in.h"
#include "online/write_back.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"

namespace onlinetest {
namespace {

platform::net::Reachability::Settings reachableSettings(const std::string& baseAddress) {
    platform::net::Reachability::Settings settings;
    settings.serverUrl = baseAddress;
    return settings;
}

// Real time, not game time, bounds run() and settle(), so a task or request that never ends gives
// false instead of hanging the test.
constexpr auto runLimit = std::chrono::seconds(60);

}  // namespace

// Members are built in the order the class declares them. link_ is declared last, so the client,
// store and reachability it is given already exist.
Device::Device(const std::string& baseAddress)
    : store_(platform::PrefsStore::inMemory()),
      reachability_(reachableSettings(baseAddress)),
      link_(std::make_unique<game::online::ServerLink>(http_, *store_, reachability_, baseAddress)) {}

// The body runs before the members are destroyed, so the link goes and the tasks stop while the
// store, client and clock still exist.
Device::~Device() {
    link_.reset();
    scheduler_.stopEverything();
}

// Polling comes before resuming, so a reply taken in by this frame can already be seen by its
// task. Game time advances by a fixed 1/60 s however long the wait took: 60 frames make one game
// second.
void Device::frame() {
    http_.waitForActivity(std::chrono::milliseconds(5));
    time_.beginFrame(1.0 / 60.0);
    http_.poll();
    scheduler_.resumeReady();
}

bool Device::run(platform::Task task) {
    const platform::TaskHandle handle = scheduler_.start(nullptr, std::move(task));
    const auto deadline = std::chrono::steady_clock::now() + runLimit;
    while (scheduler_.running(handle)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
    }
    return true;
}

platform::TaskHandle Device::start(platform::Task task) { return scheduler_.start(nullptr, std::move(task)); }

// The old link is gone before the new one is built, so two never share the store and client. A
// reference taken from link() earlier is invalid afterwards.
void Device::pointAt(const std::string& baseAddress) {
    link_.reset();
    link_ = std::make_unique<game::online::ServerLink>(http_, *store_, reachability_, baseAddress);
}

bool Device::settle() {
    const auto deadline = std::chrono::steady_clock::now() + runLimit;
    while (http_.inFlight() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
    }
    // This frame runs even if nothing was in flight, and a request started during it is not waited
    // for.
    frame();
    return true;
}

void makeFreshGuest(platform::PrefsStore& store) {
    for (int n = 1; n <= 7; ++n) {
        store.setInt(progress::keyOf(progress::Family::challengeCode, n, progress::Namespace::guest), 11111);
    }
    store.setInt("rhinoCounter", 3);
    store.setInt("slowDownCounter", 3);
    store.setInt(progress::key::asGuest, 1);
}

KeyValues readKeys(const platform::PrefsStore& store, const std::vector<std::string>& keys) {
    KeyValues values;
    for (const std::string& key : keys) values[key] = store.getInt(key);
    return values;
}

// The order matters as well as the content: the refresh tests compare these 21 keys by index with
// the order in which fields are applied.
std::vector<std::string> accountKeys() {
    std::vector<std::string> keys = {"Score1", "bestdistanceCounter1", "jewelScore1"};
    for (int n = 1; n <= 7; ++n) keys.push_back("challenge" + std::to_string(n) + "online");
    for (int n = 1; n <= 4; ++n) keys.push_back("world" + std::to_string(n) + "online");
    for (int n = 1; n <= 3; ++n) keys.push_back("character" + std::to_string(n) + "online");
    for (const char* key : {"extraMagnetonline", "extraSuperonline", "slowDownCounteronline", "rhinoCounteronline"}) {
        keys.emplace_back(key);
    }
    return keys;
}

// Two results are kept apart: the expectation fails if the task did not end in time, while the
// return value tells whether the write succeeded.
bool writeBack(Device& device, protocol::WriteBackOrder order) {
    bool succeeded = false;
    EXPECT_TRUE(device.run(game::online::writeBack(device.link(), order, &succeeded)));
    return succeeded;
}

game::online::RefreshOutcome refresh(Device& device, game::online::RefreshScope scope, bool reachabilityTest) {
    game::online::RefreshOutcome outcome = game::online::RefreshOutcome::notDone;
    EXPECT_TRUE(device.run(
        game::online::refreshRecord(device.link(), game::online::RefreshRequest{scope, reachabilityTest}, outcome)));
    return outcome;
}

// A skip or a failed assertion returns from here at once and leaves the later pointers null.
// GoogleTest then passes over the test body but still calls TearDown, where resetting a null
// pointer does nothing.
void OnlineTest::SetUp() {
    database = std::make_unique<TestDatabase>(GetParam());
    if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
    server = std::make_unique<ServerProcess>(database->address(), std::vector<std::string>{"--threads", "4"});
    ASSERT_TRUE(server->running()) << server->log();
    proxy = std::make_unique<RecordingProxy>(server->port());
}

// Reverse order of SetUp: the proxy leads to the server, and the server uses the database.
void OnlineTest::TearDown() {
    proxy.reset();
    server.reset();
    database.reset();
}

bool OnlineTest::createFromDevice(Device& device, const std::string& name, const std::string& password,
                                  const std::string& country) {
    bool created = false;
    if (!device.run(game::online::createAccount(device.link(), name, country, password, created)) || !created) {
        return false;
    }
    // The name is stored only after the creation was accepted, and it stays stored if opening the
    // account then fails.
    device.store().setString(progress::key::userNamePref, name);
    game::online::SignInResult opened;
    if (!device.run(game::online::openCreatedAccount(device.link(), name, opened))) return false;
    return opened.outcome == game::online::SignInOutcome::applied;
}

std::unique_ptr<Device> OnlineTest::signedInDevice(const std::string& name, const std::string& password) {
    auto device = newDevice();
    // Must be set before the account is opened, because sign-in reads it to decide whether a
    // transfer is due.
    device->store().setInt(progress::key::firstTimeEverplayed, 1);
    EXPECT_TRUE(createFromDevice(*device, name, password)) << name;
    // Requests still under way must end before the clearing below, or they would show up in the
    // test's own recording.
    EXPECT_TRUE(device->settle());
    proxy->clear();
    log.clear();
    return device;
}

std::map<std::string, int> OnlineTest::serverRecord(const std::string& name) const {
    const CommandResult exported = server->admin({"account", "export", name});
    std::map<std::string, int> record;
    if (exported.exitCode != 0) return record;
    // Skips any text printed ahead of the JSON. The parse below is told not to throw, so bad
    // output also ends as an empty record.
    const std::size_t start = exported.output.find('{');
    if (start == std::string::npos) return record;
    const nlohmann::json json = nlohmann::json::parse(exported.output.substr(start), nullptr, false);
    if (json.is_discarded() || !json.contains("record")) return record;
    for (const auto& [key, value] : json["record"].items()) record[key] = value.get<int>();
    return record;
}

// GoogleTest puts this into the test name, so a backend name may hold only letters, digits and
// underscores and must be unique.
std::string backendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace onlinetest
