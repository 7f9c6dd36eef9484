#pragma once
// The real runner-server for the online tests: the built binary, started on a
// free loopback port over a fresh database of either backend, stopped with
// SIGTERM at the end. Its log lines are kept for the test to read.
//
// PostgreSQL cases run in a schema of their own inside the cluster named by
// RUNNER_TEST_PG_URL (scripts/test-postgres) and are skipped when it is unset.

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

inline const std::vector<std::string> backends = {"sqlite", "postgresql"};

class TestDatabase {
public:
    explicit TestDatabase(const std::string& backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool skipped() const { return skipped_; }
    // The --db address of runner-server.
    const std::string& address() const { return address_; }

private:
    bool skipped_ = false;
    std::string address_;
    std::filesystem::path folder_;
    std::string adminAddress_;
    std::string schema_;
};

// What an admin command printed and how it ended.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

class ServerProcess {
public:
    explicit ServerProcess(std::string databaseAddress);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False when the server did not come up (the log says why).
    bool running() const { return port_ != 0; }
    int port() const { return port_; }
    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string log() const;

    // runner-server's admin commands on the same database ("news", "set", "9.9").
    CommandResult admin(const std::vector<std::string>& arguments) const;

private:
    void drain();

    std::string database_;
    pid_t pid_ = -1;
    int stderrPipe_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::string log_;
    std::thread drainer_;
};

// The built runner-server next to the tests, or $RUNNER_SERVER_BINARY.
std::filesystem::path serverBinary();

}  // namespace onlinetest
