#pragma once
// The rhino the player rides: while the ride lasts ("rhino" is 1) it is kept
// under the player, brought forward to its riding place if it is behind it,
// and made a child of the player so that it goes where the player goes.

#include <string>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace game {

class rhinoMovement : public platform::Component {
public:
    static constexpr platform::Vec3 ridingPlace{-1.88f, -1.81f, 0.0f};

    void update() override;
    std::string typeName() const override { return "rhinoMovement"; }
};

}  // namespace game
