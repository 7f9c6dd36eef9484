#pragma once
// The pictures behind the level. A background does not move as an object: it
// slides its picture across a fixed surface by shifting the texture offset of
// its renderer's material, slowly and at its own fixed speed (not the level's).
// scrollingBackground stops when the player dies; scrollingBackground1 never
// stops. The picture repeats, so the offset may grow without end.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite_renderer.h"
#include "world/run_link.h"

namespace game {

class scrollingBackground : public platform::Component {
public:
    platform::Ref<platform::render::SpriteRenderer> bgRend;
    static constexpr float bgSpeed = 0.035f;  // texture widths per second

    void update() override;
    std::string typeName() const override { return "scrollingBackground"; }

private:
    RunLink run_{*this};
};

class scrollingBackground1 : public platform::Component {
public:
    platform::Ref<platform::render::SpriteRenderer> bgRend;
    static constexpr float bgSpeed = 0.02f;

    void update() override;
    std::string typeName() const override { return "scrollingBackground1"; }
};

}  // namespace game
