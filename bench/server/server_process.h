#pragma once
// The real runner-server as a child process of the benchmark.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

class ServerProcess {
public:
    // Starts `binary --listen 127.0.0.1:PORT --db ADDRESS` on a free port, with its
    // output in `logFile`, and waits until /healthz answers. Throws on failure.
    // `extraArguments` follow ("--creations-per-address", "0").
    ServerProcess(const std::filesystem::path& binary, const std::string& databaseAddress,
                  const std::filesystem::path& logFile, const std::vector<std::string>& extraArguments = {});
    // SIGTERM, then waits for the graceful stop (SIGKILL after 30 s).
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 that was free a moment ago.
std::uint16_t freeLoopbackPort();

}  // namespace bench
