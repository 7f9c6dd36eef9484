// The check every suite runs under: an error in the engine's or the server's
// log fails the test unless the test declared it, and a declared error that
// never comes fails it too.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/log.h"
#include "server/core/log.h"
#include "support/logged_errors.h"

namespace {

using test_support::ExpectLoggedError;

// EXPECT_NONFATAL_FAILURE runs its statement, catches the one failure raised in it and looks for
// the given text in the message. The failure therefore counts as the expected result and does not
// fail this test.
TEST(LoggedErrors, AnUndeclaredErrorFailsTheTest) {
    platform::log::setStderrEnabled(false);
    // The check still sees the error while the output to stderr is switched off.
    EXPECT_NONFATAL_FAILURE(platform::log::error("store: cannot open prefs.sqlite"),
                            "unexpected error in the engine log: store: cannot open prefs.sqlite");
    EXPECT_NONFATAL_FAILURE(server::log::error("storage: the database is gone"),
                            "unexpected error in the server log: storage: the database is gone");
    platform::log::setStderrEnabled(true);
}

TEST(LoggedErrors, AServerErrorOfAnotherThreadFailsTheTest) {
    server::log::setStderrEnabled(false);
    // The plain macro catches only failures raised on its own thread, and here the logging thread
    // raises it. The join ends that thread before the macro counts what it caught.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { server::log::error("a job failed"); }).join(),
                                           "unexpected error in the server log: a job failed");
    server::log::setStderrEnabled(true);
}

TEST(LoggedErrors, ADeclaredErrorIsCountedAndPasses) {
    platform::log::setStderrEnabled(false);
    server::log::setStderrEnabled(false);
    // One declaration covers both logs and more than one error: the fragment is part of both
    // messages below, so matched() reaches 2.
    const ExpectLoggedError expect("cannot open");
    platform::log::error("store: cannot open prefs.sqlite");
    server::log::error("admin: cannot open the file");
    EXPECT_EQ(expect.matched(), 2);
    platform::log::setStderrEnabled(true);
    server::log::setStderrEnabled(true);
}

TEST(LoggedErrors, OnlyTheDeclaredFragmentIsExpected) {
    platform::log::setStderrEnabled(false);
    const ExpectLoggedError expect("cannot open");
    // "cannot write" does not contain "cannot open", so this error stays undeclared and matched()
    // counts only the next one.
    EXPECT_NONFATAL_FAILURE(platform::log::error("cannot write prefs.sqlite"), "cannot write prefs.sqlite");
    platform::log::error("cannot open prefs.sqlite");
    EXPECT_EQ(expect.matched(), 1);
    platform::log::setStderrEnabled(true);
}

TEST(LoggedErrors, ADeclaredErrorThatNeverComesFailsTheTest) {
    // The braces destroy the declaration inside the statement, so the failure raised at the end of
    // its life falls within the macro.
    EXPECT_NONFATAL_FAILURE({ const ExpectLoggedError expect("cannot open"); },
                            "expected an error containing \"cannot open\" in the log, but none came");
}

TEST(LoggedErrors, WarningsAndInformationAreNoErrors) {
    platform::log::setStderrEnabled(false);
    server::log::setStderrEnabled(false);
    // Nothing is declared or caught here: a failure raised by one of these lines would fail the
    // test directly.
    platform::log::warning("store: the journal was replayed");
    platform::log::info("scene loaded");
    server::log::warning("slow request");
    platform::log::setStderrEnabled(true);
    server::log::setStderrEnabled(true);
}

}  // namespace
