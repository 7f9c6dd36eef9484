#pragma once
// A button that unloads the scene "gameOverScene" when it is loaded beside the
// run; the game itself never loads that scene, so normally there is nothing to do.

#include <string>

#include "platform/core/component.h"

namespace game {

class unloadThis : public platform::Component {
public:
    static constexpr std::string_view sceneName = "gameOverScene";

    void unloadThisOne();
    std::string typeName() const override { return "unloadThis"; }
};

}  // namespace game
