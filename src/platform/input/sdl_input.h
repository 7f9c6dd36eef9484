#pragma once
// Translates SDL's events into the key and pointer state. The app's event pump
// hands every event here; touch and mouse are merged into the one primary
// pointer (the first finger down, or the left button), and the mouse events SDL
// makes up from touches are ignored so one touch is one press.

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

    Keys& keys_;
    Pointer& pointer_;
    WindowToReference toReference_;
    std::optional<SDL_FingerID> primaryFinger_;
};

}  // namespace platform::input
