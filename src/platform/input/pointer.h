#pragma once
// The primary pointer: the left mouse button, or the first finger on a phone.
// Positions are in reference-screen coordinates (1920x1080, origin top-left,
// y down), the space the UI is laid out in.
//
// Presses and releases arrive between frames (from SDL, or from the console)
// and are kept in order, so a press and its release within one frame still make
// a click. startFrame() hands them to the frame: for the whole frame the game
// then reads the same answers (went down, held, went up).

#include <cstdint>
#include <vector>

#include "platform/core/vec.h"

namespace platform::input {

struct PointerEvent {
    enum class Kind { down, move, up };
    Kind kind = Kind::move;
    Vec2 position{};
};

class Pointer {
public:
    // Input between frames.
    void press(Vec2 position);
    void moveTo(Vec2 position);
    void release(Vec2 position);
    // Press and release at one place (a tap of the console).
    void tap(Vec2 position);

    void startFrame();

    // The events of this frame, in the order they happened.
    const std::vector<PointerEvent>& events() const { return frameEvents_; }

    // Went down / up this frame; down at some moment of this frame (Input.GetMouseButton).
    bool wentDown() const { return wentDown_; }
    bool wentUp() const { return wentUp_; }
    bool held() const { return heldThisFrame_; }
    // Down right now (after this frame's events).
    bool isDown() const { return down_; }
    Vec2 position() const { return position_; }

    // Set by the UI when a press of this frame hit no widget: a tap on the empty screen.
    void markPressOnNothing() { pressedOnNothing_ = true; }
    bool pressedOnNothing() const { return pressedOnNothing_; }

    // Presses since the program started (the console reports it).
    std::uint64_t pressCount() const { return pressCount_; }

private:
    std::vector<PointerEvent> pending_;
    std::vector<PointerEvent> frameEvents_;
    bool pendingDown_ = false;  // state at the end of the pending events
    bool down_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool heldThisFrame_ = false;
    bool pressedOnNothing_ = false;
    Vec2 position_{};
    std::uint64_t pressCount_ = 0;
};

}  // namespace platform::input
