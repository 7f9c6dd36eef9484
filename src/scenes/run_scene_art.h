#pragma once
// Where a run scene's builder gets its pictures and sounds: the engine's sprite
// library (assets/sprites/) and sound bank (assets/sounds/effects.json). An
// engine without them (a unit test) gets empty sprites and silent sources:
// the scene is the same, only nothing is drawn or heard.

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"

namespace platform {
class Engine;
}
namespace platform::render {
class SpriteLibrary;
}
namespace platform::audio {
class SoundBank;
}

namespace scenes::run_scene {

class RunArt {
public:
    explicit RunArt(platform::Engine& engine);

    // A picture by its path below assets/sprites/ ("hud/icon_nut.svg").
    platform::render::SpriteRef sprite(std::string_view path) const;
    // A sound of the bank by name ("jump").
    platform::audio::ClipPtr clip(std::string_view name) const;
    // A source of that sound on a new object named `objectName` under `parent`.
    platform::audio::AudioSource& source(platform::GameObject& parent, std::string objectName, std::string_view sound,
                                         bool looping = false);

private:
    platform::render::SpriteLibrary* sprites_ = nullptr;
    platform::audio::SoundBank* sounds_ = nullptr;
};

}  // namespace scenes::run_scene
