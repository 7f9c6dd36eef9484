#pragma once
// Keyboard state for one frame. Keys pressed since the last frame (from SDL
// events, or typed by the console) "went down this frame" for the whole frame:
// every component that asks in that frame gets the same answer.
//
// The back key is the phone's back button; on the desktop Escape stands for it.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::input {

enum class Key {
    space,
    back,
    enter,
    backspace,
    del,
    left,
    right,
    home,
    end,
    tab,
    count,  // not a key: the number of keys
};

class Keys {
public:
    // Input between frames.
    void press(Key key);
    void release(Key key);

    // Starts a frame: what was pressed or released since the last start now
    // counts as "went down / went up this frame".
    void startFrame();

    // Went down this frame (Input.GetKeyDown).
    bool keyDown(Key key) const { return state(key).downThisFrame; }
    bool keyUp(Key key) const { return state(key).upThisFrame; }
    // Down at some moment of this frame.
    bool held(Key key) const { return state(key).heldThisFrame; }

    // "space", "back", ... as the console names keys.
    static std::optional<Key> fromName(std::string_view name);
    static std::string_view name(Key key);

private:
    struct State {
        bool down = false;            // physically down now
        bool pressedPending = false;  // pressed since the last startFrame
        bool releasedPending = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
        bool heldThisFrame = false;
    };
    const State& state(Key key) const;
    State& state(Key key);

    std::array<State, static_cast<std::size_t>(Key::count)> states_{};
};

}  // namespace platform::input
