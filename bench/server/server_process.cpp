// runner-server as a child process (see server_process.h).

#include "server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "http_client.h"

namespace bench {

// Runs the server binary as a child process whose life is tied to an object. A probe socket first
// finds a free port and releases it, because the child has to bind it itself. The constructor then
// forks, and polls both the child and /healthz until one of them settles the start. pid_ is
// positive while there is a child to stop and goes back to -1 when a failed start has been reaped.
std::uint16_t freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) {
        throw std::runtime_error("no socket for the port probe");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back which port it was.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(probe);
        throw std::runtime_error("no free loopback port");
    }
    close(probe);
    return ntohs(address.sin_port);
}

ServerProcess::ServerProcess(const std::filesystem::path& binary, const std::string& databaseAddress,
                             const std::filesystem::path& logFile, const std::vector<std::string>& extraArguments)
    : port_(freeLoopbackPort()) {
    const std::string listen = "127.0.0.1:" + std::to_string(port_);
    std::vector<std::string> args = {binary.string(), "--listen", listen, "--db", databaseAddress};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // Truncates, so the log holds only this start. If it cannot be opened, the child keeps the
        // benchmark's own output.
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            // The pointers lead into args, which lives until execv replaces the process image.
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; the parent then finds the ended child at its next
        // waitpid.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Asking before the HTTP request reports a server
        // that died at once, not after 60 s.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("runner-server ended at start-up; see " + logFile.string());
        }
        if (httpGet(baseUrl() + "healthz").status == 200) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // No destructor runs for an object whose constructor throws, so the child is killed and reaped
    // here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("runner-server did not answer /healthz within 60 s; see " + logFile.string());
}

ServerProcess::~ServerProcess() {
    // kill with 0 or a negative number would address a whole process group or more.
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Polled because waitpid has no time limit of its own; a match also reaps the child.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

}  // namespace bench
