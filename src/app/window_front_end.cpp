#include "app/window_front_end.h"

#include "app/app_lifecycle.h"
#include "platform/core/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>

namespace app {
namespace {

constexpr std::uint64_t targetFrameMs = 16;

// While a field is being typed into, a key going down is the field's: a space in
// a name is no jump. The back key still reaches the game (it closes what is
// open), and keys coming up always do, so none is left held.
bool keptFromTheGame(const SDL_Event& event, const platform::ui::UiSystem& ui) {
    if (event.type != SDL_KEYDOWN) return false;
    if (dynamic_cast<const platform::ui::InputField*>(ui.focused()) == nullptr) return false;
    return platform::input::SdlInput::keyOf(event.key.keysym.sym) != platform::input::Key::back;
}

}  // namespace

WindowFrontEnd::WindowFrontEnd() : lastFrame_(SDL_GetTicks64()) {}

void WindowFrontEnd::setPaused(platform::Engine& engine, bool paused) {
    // Minimise then background (or the reverse) is one pause, not two.
    if (paused == paused_) return;
    paused_ = paused;
    engine.notifyPause(paused);
}

void WindowFrontEnd::pumpEvents(platform::Engine& engine, platform::ui::UiSystem& ui,
                                platform::input::SdlInput& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: engine.quit(); break;
            // A phone's lifecycle: going to the background is the minimise's
            // pause (the store is written on it), coming back its end.
            case SDL_APP_WILLENTERBACKGROUND: setPaused(engine, true); break;
            case SDL_APP_DIDENTERFOREGROUND: setPaused(engine, false); break;
            case SDL_APP_LOWMEMORY:
                if (AppLifecycle* lifecycle = engine.service<AppLifecycle>()) lifecycle->lowMemory();
                break;
            // The system ends the app: as the window's close (the store is written on quitting).
            case SDL_APP_TERMINATING: engine.quit(); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine.notifyFocus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.notifyFocus(true); break;
                    case SDL_WINDOWEVENT_MINIMIZED: setPaused(engine, true); break;
                    case SDL_WINDOWEVENT_RESTORED: setPaused(engine, false); break;
                    default: break;
                }
                break;
            default:
                if (keptFromTheGame(event, ui)) {
                    ui.feedSdlEvent(event);
                } else if (!ui.feedSdlEvent(event)) {
                    input.feed(event);
                }
                break;
        }
    }
}

void WindowFrontEnd::pace() {
    const std::uint64_t now = SDL_GetTicks64();
    if (now - lastFrame_ < targetFrameMs) SDL_Delay(static_cast<Uint32>(targetFrameMs - (now - lastFrame_)));
    lastFrame_ = SDL_GetTicks64();
}

}  // namespace app
