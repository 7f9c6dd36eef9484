#pragma once
// The device's back key (Escape on a desktop) outside the runs.
//
// `ExitCode2` on the main page closes one panel per press, the account creation
// first, then the sign-in, then the leaderboard, and quits the game when none
// of them is open. `ExitCode` in the other scenes that carry it goes back to
// the main page (the first scene of the build), or quits on the main page itself.

#include <string>

#include "platform/core/component.h"

namespace game::online {

class ExitCode2 final : public platform::Component {
public:
    void update() override;
    std::string typeName() const override { return "ExitCode2"; }
};

class ExitCode final : public platform::Component {
public:
    void update() override;
    std::string typeName() const override { return "ExitCode"; }
};

}  // namespace game::online
