/*
 * Looks up the sprite library and the sound bank once, at construction, and serves each request
 * through the kept pointers; a missing service gives a null picture or clip, so the builders need
 * no checks of their own.
 */
#include "scenes/run_scene_art.h"

#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_library.h"

namespace scenes::run_scene {

RunArt::RunArt(platform::Engine& engine)
    : sprites_(engine.service<platform::render::SpriteLibrary>()),
      sounds_(engine.service<platform::audio::SoundBank>()) {}

platform::render::SpriteRef RunArt::sprite(std::string_view path) const {
    return sprites_ != nullptr ? sprites_->get(path) : nullptr;
}

platform::audio::ClipPtr RunArt::clip(std::string_view name) const {
    return sounds_ != nullptr ? sounds_->find(std::string(name)) : nullptr;
}

platform::audio::AudioSource& RunArt::source(platform::GameObject& parent, std::string objectName,
                                             std::string_view sound, bool looping) {
    // Each sound gets a child object, so one parent can carry several sources under different
    // names.
    platform::GameObject& holder = parent.scene().createObject(std::move(objectName), parent);
    return holder.addComponent<platform::audio::AudioSource>(clip(sound), looping);
}

}  // namespace scenes::run_scene
