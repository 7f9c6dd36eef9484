/*
 * Writes the store at once on focus loss, backgrounding, quitting or low memory, all through
 * flushNow. The constructor joins the engine as module and service; the destructor undoes both.
 */
#include "app/app_lifecycle.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"

namespace app {

AppLifecycle::AppLifecycle(platform::Engine& engine, platform::PrefsStore& store) : engine_(engine), store_(store) {
    engine_.addModule(*this);
    engine_.provide<AppLifecycle>(this);
}

AppLifecycle::~AppLifecycle() {
    // Withdraws the service only while it is still this object, so another one provided since
    // stays.
    if (engine_.service<AppLifecycle>() == this) engine_.provide<AppLifecycle>(nullptr);
    engine_.removeModule(*this);
}

void AppLifecycle::focusChanged(platform::Engine&, bool hasFocus) {
    if (!hasFocus) flushNow("focus lost");
}

void AppLifecycle::pauseChanged(platform::Engine&, bool paused) {
    if (paused) flushNow("in the background");
}

void AppLifecycle::quitting(platform::Engine&) { flushNow("quitting"); }

void AppLifecycle::lowMemory() { flushNow("low memory"); }

void AppLifecycle::flushNow(const char* why) {
    // Counted before the write, so failed writes count too.
    ++flushes_;
    if (!store_.flush()) platform::log::error(std::string("store: the write on leaving (") + why + ") failed");
}

}  // namespace app
