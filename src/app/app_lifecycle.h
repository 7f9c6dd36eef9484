#pragma once
// What the runner does when the player leaves it: on focus loss, on going to the
// background (a minimised window, a phone's home button) and on quitting, the
// store is written at once. A phone may end an app in the background without
// another word, and a desktop session may be closed under an unfocused window;
// neither waits for the end of a frame.
//
// The window's events reach it through the engine (notifyFocus, notifyPause),
// so every other module hears them too: the run pauses on the same hooks.
// A phone's low-memory warning has no engine hook (nothing else needs it): the
// event pump finds the lifecycle as the engine's service and calls lowMemory(),
// which writes the store too, since a phone short of memory ends apps in the
// background first and may end this one next.

#include "platform/core/engine_module.h"

namespace platform {
class Engine;
class PrefsStore;
}  // namespace platform

namespace app {

class AppLifecycle final : public platform::EngineModule {
public:
    // Registers itself with the engine; destroying it takes it out.
    AppLifecycle(platform::Engine& engine, platform::PrefsStore& store);
    ~AppLifecycle() override;
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    void focusChanged(platform::Engine&, bool hasFocus) override;
    void pauseChanged(platform::Engine&, bool paused) override;
    void quitting(platform::Engine&) override;
    // The system is short of memory: the store is written at once. The game
    // stays in the foreground and goes on; nothing pauses.
    void lowMemory();

    // Writes made because the player left (tests read it).
    int flushes() const { return flushes_; }

private:
    void flushNow(const char* why);

    platform::Engine& engine_;
    platform::PrefsStore& store_;
    int flushes_ = 0;
};

}  // namespace app
