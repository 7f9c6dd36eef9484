#include "app/window_front_end.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/sdl_input.h"

namespace app {
namespace {

constexpr int initialWidth = 960;
constexpr int initialHeight = 540;
constexpr std::uint64_t targetFrameMs = 16;

}  // namespace

WindowFrontEnd::WindowFrontEnd() = default;

WindowFrontEnd::~WindowFrontEnd() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontEnd::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        platform::log::error(std::string("window: no display (") + SDL_GetError() + "); try --headless");
        return false;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow("Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, initialWidth, initialHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        platform::log::error(std::string("window: cannot open (") + SDL_GetError() + ")");
        return false;
    }
    lastPresent_ = SDL_GetTicks64();
    return true;
}

void WindowFrontEnd::pumpEvents(platform::Engine& engine, platform::input::SdlInput& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: engine.quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: engine.notifyPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.notifyPause(false); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.notifyFocus(false);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.notifyFocus(true);
                break;
            default: input.feed(event); break;
        }
    }
}

void WindowFrontEnd::present() {
    // Until the renderer draws the game, a plain background.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 24, 32, 40));
        SDL_UpdateWindowSurface(window_);
    }
    const std::uint64_t now = SDL_GetTicks64();
    if (now - lastPresent_ < targetFrameMs) SDL_Delay(static_cast<Uint32>(targetFrameMs - (now - lastPresent_)));
    lastPresent_ = SDL_GetTicks64();
}

}  // namespace app
