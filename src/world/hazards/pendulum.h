#pragma once
// The swinging objects: each physics step a pendulum turns about its own z axis
// by an angle that follows a triangle wave of four phases of about a second
// each (a phase ends in the first step in which its timer passes 1). The angle
// is per step, so it does not scale with the step length. pendul1 swings
// mirror-wise to pendul and pendul2; pendul swings twice as wide.
//
//   phase   pendul, pendul2          pendul1
//   0       speed * (1 - timer)      -speed * (1 - timer)
//   1       -speed * timer           speed * timer
//   2       -speed * (1 - timer)     speed * (1 - timer)
//   3       speed * timer            -speed * timer

#include <string>

#include "platform/core/component.h"

namespace game {

class Pendulum : public platform::Component {
public:
    float timer = 0.0f;
    float speed = 1.0f;  // set by each kind
    int phase = 0;  // 0 to 3

    // The turn of one step at the current phase and timer, in degrees.
    float stepAngle() const;

    void fixedUpdate() override;
    void describe(nlohmann::json& out) const override;

protected:
    Pendulum(float swingSpeed, bool mirrored) : speed(swingSpeed), mirrored_(mirrored) {}

private:
    bool mirrored_;
};

class pendul final : public Pendulum {
public:
    pendul() : Pendulum(1.0f, false) {}
    std::string typeName() const override { return "pendul"; }
};

class pendul1 final : public Pendulum {
public:
    pendul1() : Pendulum(0.5f, true) {}
    std::string typeName() const override { return "pendul1"; }
};

class pendul2 final : public Pendulum {
public:
    pendul2() : Pendulum(0.5f, false) {}
    std::string typeName() const override { return "pendul2"; }
};

}  // namespace game
