#pragma once
// The desktop window: SDL's events in (keys, pointer, focus, quit), the frame
// out. Drawing is the renderer's business; until one is attached the window
// shows a plain background, and the loop keeps to about 60 frames a second.

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace platform {
class Engine;
}
namespace platform::input {
class SdlInput;
}

namespace app {

class WindowFrontEnd {
public:
    WindowFrontEnd();
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens SDL's video and the window; false (logged) when there is no display.
    bool open();
    SDL_Window* window() const { return window_; }

    // Hands every pending event to the input state and the engine's lifecycle.
    void pumpEvents(platform::Engine& engine, platform::input::SdlInput& input);
    // Shows the frame (the seam where the renderer presents) and paces the loop.
    void present();

private:
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    std::uint64_t lastPresent_ = 0;
};

}  // namespace app
