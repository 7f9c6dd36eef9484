#include "app/game_app.h"

#include <signal.h>

#include <atomic>

namespace app {
namespace {

std::atomic<bool> stopFlag{false};

extern "C" void onStopSignal(int) { stopFlag.store(true); }

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a console blocked reading its input wakes up and ends.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled() { return stopFlag.load(); }

}  // namespace app
