/*
 * Runs the server binary as a child whose output arrives through one pipe, either for a single
 * admin command or as a long-lived server. A ServerProcess reads the pipe itself until the port is
 * announced, then hands it to a drainer thread that collects the log until the stream ends.
 * Stopping the child is what ends that stream, so the destructor stops it first, then joins the
 * thread, then closes the pipe.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

extern char** environ;

namespace test_support {
namespace {

// Starts `arguments` with standard output and error on one pipe; returns the
// child and the reading end.
std::pair<pid_t, int> spawnWithPipe(const std::vector<std::string>& arguments) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made by dup2 lose the close-on-exec flag, so the child keeps the pipe only as
    // its output and error streams.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end, or the reader would never see the end of the stream
    // after the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    return {pid, fds[0]};
}

// Reads what is there within `limit`; false at the end of the stream.
bool readSome(int fd, std::string& into, std::chrono::milliseconds limit) {
    pollfd entry{fd, POLLIN, 0};
    // A timeout also returns true, with nothing appended; the callers' own loops decide when to
    // give up.
    if (poll(&entry, 1, static_cast<int>(limit.count())) <= 0) return true;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

int portFromLog(const std::string& log) {
    const std::string marker = "listening on 127.0.0.1:";
    const std::size_t at = log.find(marker);
    // Zero means not announced yet; the constructor's wait loop and running() both depend on it.
    if (at == std::string::npos) return 0;
    return std::atoi(log.c_str() + at + marker.size());
}

// The raw wait status once the child has ended, nullopt when `limit` passed first.
std::optional<int> waitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs. Getting the pid back also
        // reaps the child, so its status can be had only once.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path serverBinary() {
    // RUNNER_SERVER_BINARY runs the tests against another build of the server.
    if (const char* other = std::getenv("RUNNER_SERVER_BINARY"); other != nullptr && *other != '\0') return other;
    return std::filesystem::path(RUNNER_BINARY_DIR) / "runner-server";
}

CommandResult runServerCommand(const std::vector<std::string>& arguments, const std::string& databaseAddress) {
    std::vector<std::string> command = {serverBinary().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back("--db");
    command.push_back(databaseAddress);
    const auto [pid, fd] = spawnWithPipe(command);
    CommandResult result;
    // The output is read before waiting for the exit, because a child blocked on a full pipe would
    // not finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!readSome(fd, result.output, std::chrono::milliseconds(100))) break;
    }
    close(fd);
    int status = 0;
    // A child ended by a signal leaves exitCode at -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

ServerProcess::ServerProcess(std::string databaseAddress, std::vector<std::string> extraArguments)
    : database_(std::move(databaseAddress)) {
    std::vector<std::string> command = {serverBinary().string(), "--listen", "127.0.0.1:0", "--db", database_};
    command.insert(command.end(), extraArguments.begin(), extraArguments.end());
    const auto [pid, fd] = spawnWithPipe(command);
    pid_ = pid;
    outputPipe_ = fd;
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (portFromLog(seen) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (!readSome(outputPipe_, seen, std::chrono::milliseconds(100))) break;
    }
    port_ = portFromLog(seen);
    // No lock is needed yet: the drainer, the other user of log_ and the pipe, starts on the next
    // line.
    log_ = seen;
    drainer_ = std::thread([this] { drain(); });
}

ServerProcess::~ServerProcess() {
    // After an explicit stop() or kill() pid_ is -1, so a test that ended the server itself gets
    // no failure here.
    if (pid_ > 0 && stop() == -1) ADD_FAILURE() << "runner-server did not stop on SIGTERM";
    if (drainer_.joinable()) drainer_.join();
    if (outputPipe_ >= 0) close(outputPipe_);
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    std::optional<int> status = waitForExit(pid_, std::chrono::seconds(15));
    if (!status) {
        ::kill(pid_, SIGKILL);
        waitForExit(pid_, std::chrono::seconds(5));
    }
    // The child has been waited for and its number may be reused, so a later call must not signal
    // it.
    pid_ = -1;
    if (!status) return -1;
    // Death by SIGTERM (15) gives 143. Real exit codes are 0 to 255, so they cannot be mistaken
    // for -1.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Blocks until the process is really gone, so the caller can go on to its database at once.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void ServerProcess::drain() {
    std::string chunk;
    // Reads into a local chunk without the lock, so log() does not have to wait out a poll of up
    // to 200 ms.
    while (readSome(outputPipe_, chunk, std::chrono::milliseconds(200))) {
        if (chunk.empty()) continue;
        const std::lock_guard lock(mutex_);
        log_ += chunk;
        chunk.clear();
    }
}

std::string ServerProcess::log() const {
    const std::lock_guard lock(mutex_);
    return log_;
}

}  // namespace test_support
