/*
 * Starts a program with pipes on its standard input and output, so a test can send it text, read
 * its answers line by line with a time limit, and collect its exit status. Output collects in one
 * buffer that readLine cuts into lines. A program that reads until its input ends needs closeInput
 * before readAll or wait can finish promptly. An object that goes out of scope kills and reaps a
 * child that wait has not already collected.
 */
#pragma once
// The real runner binary as a child process, driven through its standard input
// and read line by line from its standard output.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the child gets the
// test's own environment.
extern char** environ;

namespace app_test {

inline std::string runnerPath() { return std::string(RUNNER_BINARY_DIR) + "/runner"; }

class ChildProcess {
public:
    // The first argument is the program itself and must be a path, because posix_spawn does not
    // search PATH. The list must therefore not be empty.
    explicit ChildProcess(const std::vector<std::string>& arguments, const std::string& stderrFile = "/dev/null") {
        // A runner that dies while we write must not take the test with it.
        signal(SIGPIPE, SIG_IGN);
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        // With O_CLOEXEC the child does not inherit the parent's ends. Otherwise it would hold a
        // writer to its own input and never see that input end. The copies dup2 makes on 0 and 1
        // lose the flag and stay open.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // Appending lets several runs share one file without wiping each other's messages.
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<char*> argv;
        // The pointers borrow from `arguments`, which outlives the spawn call.
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. If it kept out[1], reading would not see the end
        // of output after the child exits.
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + arguments.front());
        }
    }

    ~ChildProcess() {
        closeInput();
        if (fromChild_ >= 0) close(fromChild_);
        // After wait() the id is -1, so a child already reaped is not signalled again. For one
        // still running, waitpid after the kill leaves no zombie.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would close the same descriptors and kill the same child a second time.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            // A pipe may take just part of the text, so the loop goes on from what was accepted.
            const ssize_t n = write(toChild_, text.data() + done, text.size() - done);
            if (n <= 0) throw std::runtime_error("the runner stopped reading");
            done += static_cast<std::size_t>(n);
        }
    }
    void closeInput() {
        if (toChild_ >= 0) close(toChild_);
        // The -1 makes a second call, such as the destructor's, do nothing.
        toChild_ = -1;
    }

    // The next output line, or nothing when the output ended or the time ran out.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        // One deadline covers the whole call, so output that trickles in without a newline cannot
        // extend it.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // The buffer is searched before the clock is checked, because one read can bring
            // several lines: after "a\nb\nc" two calls return "a" and "b" at once, and "c" waits
            // for its newline.
            const auto newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd fd{fromChild_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Every line until the output ends.
    std::vector<std::string> readAll() {
        // Each line gets readLine's own 30 seconds, so a silence of that length ends the list too.
        std::vector<std::string> lines;
        while (auto line = readLine()) lines.push_back(*line);
        return lines;
    }

    // The exit status (or 128 + signal); -1 when the runner had to be killed
    // because it did not end within `timeout`.
    int wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            usleep(2000);
        }
        // Forgetting the id matters because the system may give it to another process, which the
        // destructor would then kill.
        pid_ = -1;
        // A child ended by SIGKILL, signal 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

}  // namespace app_test
