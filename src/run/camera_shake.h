#pragma once
// The camera's shake while the super power lasts.

#include <string>

#include "platform/core/component.h"
#include "platform/core/task.h"
#include "platform/core/vec.h"

namespace game {

class CameraShake : public platform::Component {
public:
    // A resumable task for its caller to own (the player controller starts it,
    // so it ends with the run): remembers where the camera stands, then every
    // frame puts it at (a * magnitude, b * magnitude, -10) with a and b fresh
    // random numbers between -1 and 1, and counts the frame's scaled time
    // until `duration` has passed; then puts the camera back. The place is
    // absolute, not an offset from the remembered one. While the game is paused
    // the camera keeps shaking but the elapsed time stands still.
    //
    // Two shakes may run side by side (a second super power while the first
    // lasts). They share the place the first one found, and the camera goes
    // back there when the last of them ends, not to a spot one of them had
    // shaken it to.
    //
    // The task holds the camera by handle: if the camera goes first, the task
    // ends at its next frame without touching it.
    platform::Task Shake(float duration, float magnitude);

    int shakesRunning() const { return shakesRunning_; }

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "CameraShake"; }

private:
    // One running shake; when the last one ends (or is dropped with its owner)
    // the camera goes back to its place.
    struct Turn {
        platform::Ref<CameraShake> shake;
        explicit Turn(CameraShake& s);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
    };

    int shakesRunning_ = 0;
    platform::Vec3 restPosition_{};
};

}  // namespace game
