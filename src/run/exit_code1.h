#pragma once
// The device's back key in a run scene (Escape on a desktop): resumes a
// paused run, leaves the results for the hub, closes the continue offer, or
// pauses the run, whichever fits what is on screen.

#include <string>

#include "platform/core/component.h"

namespace game {

class ExitCode1 : public platform::Component {
public:
    void update() override;
    std::string typeName() const override { return "ExitCode1"; }
};

}  // namespace game
