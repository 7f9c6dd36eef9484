#pragma once
// The camera's shake while the super power lasts.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/task.h"
#include "platform/core/vec.h"

namespace game {

// The player's comfort setting for the shake, a stored key so that it stays
// with the device from run to run (a phone has no command line, and a settings
// screen can write it): absent or 0 shakes fully, 1 shakes at a quarter of the
// distance, 2 or more not at all. Read when a shake starts.
inline constexpr std::string_view reducedShakeKey = "reducedShake";
// How far a shake moves the camera for a value of that key, 1 being the full way.
float shakeScaleFor(int reducedShake);

class CameraShake : public platform::Component {
public:
    // A resumable task for its caller to own (the player controller starts it,
    // so it ends with the run): remembers where the camera stands, then every
    // frame puts it at (a * magnitude, b * magnitude, -10) with a and b fresh
    // random numbers between -1 and 1, and counts the frame's scaled time
    // until `duration` has passed; then puts the camera back. The place is
    // absolute, not an offset from the remembered one. While the game is paused
    // the camera keeps shaking but the elapsed time stands still. The magnitude
    // is scaled by the stored comfort setting; at none the camera stays put while
    // the shake's time runs.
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
    // The magnitude of the latest shake after the comfort setting (0 before any).
    float lastMagnitude() const { return lastMagnitude_; }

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
    float lastMagnitude_ = 0.0f;
    platform::Vec3 restPosition_{};
};

}  // namespace game
