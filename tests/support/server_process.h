#pragma once
// The real runner-server binary as a child process: started on a free loopback
// port over a given database, stopped with SIGTERM at the end (or killed, for
// the tests of a crash). Its log lines are kept for the test to read.

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// The built runner-server next to the tests, or $RUNNER_SERVER_BINARY.
std::filesystem::path serverBinary();

// What a command of runner-server printed and how it ended.
struct CommandResult {
    int exitCode = -1;  // -1: it did not exit by itself
    std::string output;
};

// runner-server's admin commands on the database at `databaseAddress`
// ({"news", "set", "9.9"}, {"check"}).
CommandResult runServerCommand(const std::vector<std::string>& arguments, const std::string& databaseAddress);

class ServerProcess {
public:
    // `extraArguments` follow "--listen 127.0.0.1:0 --db <address>" ("--threads", "4").
    explicit ServerProcess(std::string databaseAddress, std::vector<std::string> extraArguments = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False when the server did not come up (the log says why).
    bool running() const { return port_ != 0; }
    int port() const { return port_; }
    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string log() const;

    CommandResult admin(const std::vector<std::string>& arguments) const {
        return runServerCommand(arguments, database_);
    }

    // SIGTERM and the exit code (128 + signal when a signal ended it, -1 when it
    // had to be killed after 15 s).
    int stop();
    // SIGKILL: no chance to finish anything.
    void kill();

private:
    void drain();

    std::string database_;
    pid_t pid_ = -1;
    int outputPipe_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::string log_;
    std::thread drainer_;
};

}  // namespace test_support
