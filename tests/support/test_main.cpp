// main() of every test suite: GoogleTest and GoogleMock with the listener that
// fails a test on an unexpected logged error (logged_errors.h).

#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "server/core/log.h"
#include "support/logged_errors.h"

// The logs' observers, declared weak again: a suite with no engine code or no
// server code linked in has no such log, and its setObserver stays null. (A
// weak reference does not pull a library's object file in; the log's file is
// there whenever the suite's code can log.)
namespace platform::log {
void setObserver(Observer observer) __attribute__((weak));
}  // namespace platform::log
namespace server::log {
void setObserver(Observer observer) __attribute__((weak));
}  // namespace server::log

namespace {

void engineLine(platform::log::Level level, std::string_view message) {
    if (level == platform::log::Level::error) test_support::noteLoggedError("engine", message);
}

void serverLine(server::log::Level level, std::string_view message) {
    if (level == server::log::Level::error) test_support::noteLoggedError("server", message);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new test_support::LoggedErrorListener);
    if (platform::log::setObserver != nullptr) platform::log::setObserver(engineLine);
    if (server::log::setObserver != nullptr) server::log::setObserver(serverLine);
    return RUN_ALL_TESTS();
}
