#include "app/game_app.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace app {
namespace {

std::atomic<bool> stopFlag{false};
int devNull = -1;

extern "C" void onStopSignal(int) {
    stopFlag.store(true);
    // A console blocked reading its input is woken by the signal itself (no
    // SA_RESTART); one that was busy would block on its next read instead.
    // Standard input becomes /dev/null, so that read ends at once. dup2 is
    // safe inside a signal handler.
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
}

}  // namespace

void installStopSignals() {
    devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled() { return stopFlag.load(); }

}  // namespace app
