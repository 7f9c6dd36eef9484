/*
 * Queues pointer events as they arrive and replays them in startFrame, which sets the flags,
 * position and press count for the frame. pendingDown_ tracks the queue's end, while down_ changes
 * only when events are replayed.
 */
#include "platform/input/pointer.h"

namespace platform::input {

void Pointer::press(Vec2 position) {
    if (pendingDown_) {
        // A second press without a release (a lost event): end the first one here.
        pending_.push_back({PointerEvent::Kind::up, position});
    }
    pending_.push_back({PointerEvent::Kind::down, position});
    pendingDown_ = true;
}

void Pointer::moveTo(Vec2 position) { pending_.push_back({PointerEvent::Kind::move, position}); }

void Pointer::release(Vec2 position) {
    if (!pendingDown_) return;  // a release without a press means nothing
    pending_.push_back({PointerEvent::Kind::up, position});
    pendingDown_ = false;
}

void Pointer::tap(Vec2 position) {
    press(position);
    release(position);
}

void Pointer::startFrame() {
    // Swapping hands the queue to the frame and lets both vectors keep their memory; the clear
    // then drops the previous frame's events.
    frameEvents_.swap(pending_);
    pending_.clear();
    wentDown_ = false;
    wentUp_ = false;
    pressedOnNothing_ = false;
    // Starts from the state before this frame's events, so a frame that only brings the release
    // still counts as held.
    heldThisFrame_ = down_;
    for (const PointerEvent& event : frameEvents_) {
        position_ = event.position;
        if (event.kind == PointerEvent::Kind::down) {
            wentDown_ = true;
            heldThisFrame_ = true;
            down_ = true;
            ++pressCount_;
        } else if (event.kind == PointerEvent::Kind::up) {
            wentUp_ = true;
            down_ = false;
        }
    }
}

}  // namespace platform::input
