#pragma once
// The sandbox's own pictures: a crate, the plank it rides and the strip of
// ground along the bottom, drawn in the game's sticker style (cocoa outline,
// light from the top left). They live here rather than under assets/sprites
// because only this engine scene uses them.

#include <string_view>

#include "platform/render/sprite.h"

namespace platform {
class Scene;
}

namespace sandbox {

// 90 x 90 px: a 0.9 m wooden crate.
platform::render::SpriteRef crateSprite();
// 500 x 50 px: a 5 m plank.
platform::render::SpriteRef plankSprite();
// 400 x 120 px: grass over soil, drawn stretched along the bottom of the screen.
platform::render::SpriteRef groundSprite();

// A picture of the game's sprite library (below assets/sprites), or none in an
// engine without one.
platform::render::SpriteRef spriteAt(platform::Scene& scene, std::string_view path);

}  // namespace sandbox
