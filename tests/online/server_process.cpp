/*
 * Runs the server binary as a child process over a throwaway database and collects its output. A
 * TestDatabase supplies the address, ServerProcess starts the binary with it, reads the chosen
 * port from the log and then leaves the pipe to a drainer thread, which shares log_ with the test
 * under a mutex. Admin commands are separate short-lived children on the same database. The
 * TestDatabase has to outlive the ServerProcess, because its destructor removes the folder or
 * schema the server works in.
 */
#include "server_process.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

extern char** environ;

namespace onlinetest {
namespace {

// The process id separates test processes running at once, the counter separates calls within one,
// and the random part guards against a reused process id. The result, such as 4321_0_57, holds
// only digits and underscores, so it fits unquoted into a schema name.
std::string uniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device seed;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(seed() % 100000);
}

void pgExecute(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq owns the message text, so it is copied before PQfinish() frees it. The same holds
        // below for the result's message and PQclear().
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("test database: cannot connect: " + message);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error("test database: " + message);
}

// Starts `arguments` with standard output and error on one pipe; returns the
// child and the reading end.
std::pair<pid_t, int> spawnWithPipe(const std::vector<std::string>& arguments) {
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps both ends out of other children. The copies made by dup2 on standard output
    // and error don't inherit the flag, so they survive the exec.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end, or the pipe would never report its end after the
    // child exits.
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
    // Silence within the limit also returns true, so callers need a deadline of their own and must
    // check whether anything was appended.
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
    if (at == std::string::npos) return 0;
    return std::atoi(log.c_str() + at + marker.size());
}

bool waitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Success also reaps the child, so the process id must not be waited for or signalled
        // afterwards.
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

std::filesystem::path serverBinary() {
    // RUNNER_SERVER_BINARY runs the tests against another build of the server.
    if (const char* other = std::getenv("RUNNER_SERVER_BINARY"); other != nullptr && *other != '\0') return other;
    return std::filesystem::path(RUNNER_BINARY_DIR) / "runner-server";
}

TestDatabase::TestDatabase(const std::string& backend) {
    if (backend == "sqlite") {
        folder_ = std::filesystem::temp_directory_path() / ("runner-online-test-" + uniqueSuffix());
        std::filesystem::create_directories(folder_);
        address_ = "sqlite:" + (folder_ / "server.sqlite").string();
        return;
    }
    const char* url = std::getenv("RUNNER_TEST_PG_URL");
    if (url == nullptr || *url == '\0') {
        skipped_ = true;
        return;
    }
    adminAddress_ = url;
    schema_ = "online_test_" + uniqueSuffix();
    pgExecute(adminAddress_, "CREATE SCHEMA " + schema_);
    const char separator = adminAddress_.find('?') == std::string::npos ? '?' : '&';
    // %3D is an encoded "=", needed because the option sits inside a URL parameter. Connections
    // through this address then resolve unqualified table names in the new schema.
    address_ = adminAddress_ + separator + "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
    // An exception leaving a destructor would end the whole test program, so a failed cleanup is
    // reported as a test failure instead.
    try {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        if (!schema_.empty()) {
            pgExecute(adminAddress_, "SET client_min_messages TO warning; DROP SCHEMA " + schema_ + " CASCADE");
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "cleaning the test database: " << error.what();
    }
}

ServerProcess::ServerProcess(std::string databaseAddress) : database_(std::move(databaseAddress)) {
    // Port 0 lets the system pick a free port, so the real one is known only from the log.
    const auto [pid, fd] =
        spawnWithPipe({serverBinary().string(), "--listen", "127.0.0.1:0", "--db", database_, "--threads", "4"});
    pid_ = pid;
    stderrPipe_ = fd;
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (portFromLog(seen) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (!readSome(stderrPipe_, seen, std::chrono::milliseconds(100))) break;
    }
    port_ = portFromLog(seen);
    log_ = seen;
    // Reading has to go on for the server's whole life, since a full pipe would block its next log
    // write. Before this point no other thread exists, so log_ is set without the lock.
    drainer_ = std::thread([this] { drain(); });
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!waitForExit(pid_, std::chrono::seconds(15))) {
            ADD_FAILURE() << "runner-server did not stop on SIGTERM";
            kill(pid_, SIGKILL);
            waitForExit(pid_, std::chrono::seconds(5));
        }
    }
    // The drainer stops at the end of the stream, which comes when the server has exited, so the
    // join follows the shutdown. The pipe is closed last because the drainer reads from it.
    if (drainer_.joinable()) drainer_.join();
    if (stderrPipe_ >= 0) close(stderrPipe_);
}

void ServerProcess::drain() {
    std::string chunk;
    while (readSome(stderrPipe_, chunk, std::chrono::milliseconds(200))) {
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

CommandResult ServerProcess::admin(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {serverBinary().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back("--db");
    command.push_back(database_);
    const auto [pid, fd] = spawnWithPipe(command);
    CommandResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!readSome(fd, result.output, std::chrono::milliseconds(100))) break;
    }
    close(fd);
    int status = 0;
    // A command ended by a signal has no exit code, so exitCode keeps its -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace onlinetest
