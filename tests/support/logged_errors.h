#pragma once
// Every test fails on an error in the engine's log or in runner-server's log
// that it did not expect: an error nobody looks at is how a fault hides. The
// listener is installed by the suites' main() (test_main.cpp). A test that
// provokes an error on purpose says so while the error is logged:
//
//     const test_support::ExpectLoggedError expect("cannot open");
//
// Every error that contains the fragment is then expected, and the test also
// fails if none came before the expectation ends. Errors of a runner or
// runner-server child process are that process's own business.

#include <atomic>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace test_support {

class ExpectLoggedError {
public:
    explicit ExpectLoggedError(std::string fragment);
    ~ExpectLoggedError();
    ExpectLoggedError(const ExpectLoggedError&) = delete;
    ExpectLoggedError& operator=(const ExpectLoggedError&) = delete;

    const std::string& fragment() const { return fragment_; }
    // How many errors it has matched so far.
    int matched() const { return matched_.load(); }

private:
    friend void noteLoggedError(std::string_view, std::string_view);
    std::string fragment_;
    std::atomic<int> matched_{0};
};

// What the logs' observers call for every error, from any thread. `log` names
// the log ("engine", "server").
void noteLoggedError(std::string_view log, std::string_view message);

// Tells the checks when a test runs: errors logged outside a test (in a
// suite's set-up) are not any one test's.
class LoggedErrorListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

}  // namespace test_support
