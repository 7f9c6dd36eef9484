#pragma once
// The desktop window's events: SDL's events in (keys, pointer, typing, focus,
// minimise, quit) and the pace of the loop. The window itself and its drawing
// belong to the renderer (platform/render/renderer.h), which the render module
// presents at the end of every frame.

#include <cstdint>

namespace platform {
class Engine;
}
namespace platform::input {
class SdlInput;
}
namespace platform::ui {
class UiSystem;
}

namespace app {

class WindowFrontEnd {
public:
    WindowFrontEnd();

    // Hands every pending event to the UI (typing into a focused field), the
    // input state, and the engine's lifecycle: focus lost or gained; minimised
    // or sent to the background is the pause, restored or back is its end; a
    // phone's low-memory warning writes the store (through the engine's
    // AppLifecycle service, when there is one); the system ending the app is a quit.
    void pumpEvents(platform::Engine& engine, platform::ui::UiSystem& ui, platform::input::SdlInput& input);
    // Keeps the loop to about 60 frames a second where the display does not.
    void pace();

    bool paused() const { return paused_; }

private:
    void setPaused(platform::Engine& engine, bool paused);

    std::uint64_t lastFrame_ = 0;
    bool paused_ = false;
};

}  // namespace app
