#pragma once
// Translates SDL's events into the key and pointer state. The app's event pump
// hands every event here; touch and mouse are merged into the one primary
// pointer (the first finger down, or the left button), and the mouse events SDL
// makes up from touches (and the touches it makes up from the mouse) are ignored
// so one touch is one press. A second finger put down while the first is still
// on the glass does nothing at all: its down, moves and up are all dropped, so
// resting a thumb on the screen never jumps twice.

#include <SDL_events.h>

#include <functional>
#include <optional>

#include "platform/core/vec.h"
#include "platform/input/keys.h"
#include "platform/input/pointer.h"

namespace platform::input {

// Window position (SDL mouse coordinates, window points) to reference coordinates.
using WindowToReference = std::function<Vec2(Vec2 windowPoint)>;

class SdlInput {
public:
    SdlInput(Keys& keys, Pointer& pointer, WindowToReference toReference);

    // True when the event was a key, mouse or touch event for the state.
    bool feed(const SDL_Event& event);

    static std::optional<Key> keyOf(SDL_Keycode code);

private:
    void pointerDown(Vec2 window);
    void pointerMove(Vec2 window);
    void pointerUp(Vec2 window);
    bool isPrimary(const SDL_TouchFingerEvent& finger) const;

    // A finger is told apart by its touch device and its id on that device.
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
    };

    Keys& keys_;
    Pointer& pointer_;
    WindowToReference toReference_;
    std::optional<Finger> primaryFinger_;
};

}  // namespace platform::input
