/*
 * Matches errors from the logs against the expectations alive at that moment, and fails the test
 * for an error nobody declared or an expectation nothing met. Expectations enter one mutex-guarded
 * list when built and leave it when destroyed, while the listener's events switch the check on and
 * off.
 */
#include "support/logged_errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace test_support {
namespace {

struct Checks {
    std::mutex mutex;
    bool testRunning = false;
    std::vector<ExpectLoggedError*> expected;  // innermost last
};

Checks& checks() {
    static Checks c;
    return c;
}

}  // namespace

ExpectLoggedError::ExpectLoggedError(std::string fragment) : fragment_(std::move(fragment)) {
    Checks& c = checks();
    const std::lock_guard lock(c.mutex);
    c.expected.push_back(this);
}

ExpectLoggedError::~ExpectLoggedError() {
    Checks& c = checks();
    {
        const std::lock_guard lock(c.mutex);
        // Removed by address, so expectations may end in any order. Once off the list, no other
        // thread can raise the count read below.
        c.expected.erase(std::remove(c.expected.begin(), c.expected.end(), this), c.expected.end());
    }
    if (matched_.load() == 0) ADD_FAILURE() << "expected an error containing \"" << fragment_ << "\" in the log, but none came";
}

void noteLoggedError(std::string_view log, std::string_view message) {
    Checks& c = checks();
    {
        const std::lock_guard lock(c.mutex);
        if (!c.testRunning) return;
        // Innermost first, and only one expectation gets the error: with "cannot" outside and
        // "cannot open" inside, "cannot open x" counts for the inner one alone.
        for (auto it = c.expected.rbegin(); it != c.expected.rend(); ++it) {
            if (message.find((*it)->fragment_) != std::string_view::npos) {
                ++(*it)->matched_;
                return;
            }
        }
    }
    // Outside the lock: the failure goes through gtest's own listeners.
    ADD_FAILURE() << "unexpected error in the " << log << " log: " << message
                  << "\n(a test that provokes it on purpose declares it with test_support::ExpectLoggedError)";
}

void LoggedErrorListener::OnTestStart(const ::testing::TestInfo&) {
    Checks& c = checks();
    const std::lock_guard lock(c.mutex);
    c.testRunning = true;
}

void LoggedErrorListener::OnTestEnd(const ::testing::TestInfo&) {
    Checks& c = checks();
    const std::lock_guard lock(c.mutex);
    c.testRunning = false;
}

}  // namespace test_support
