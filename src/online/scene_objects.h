#pragma once
// Small steps on the references the main page's builder fills. A reference the
// scene left empty (or whose object is gone) is skipped: a missing panel or
// sound never stops a sign-in half way.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/input_field.h"

namespace game::online::objects {

inline void show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->setActive(shown);
}

inline bool isShown(const platform::Ref<platform::GameObject>& object) {
    const platform::GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}

inline void play(const platform::Ref<platform::audio::AudioSource>& sound) {
    if (platform::audio::AudioSource* s = sound.get()) s->play();
}

// The field's text, "" when the scene has no such field.
inline std::string textOf(const platform::Ref<platform::ui::InputField>& field) {
    const platform::ui::InputField* f = field.get();
    return f != nullptr ? f->text() : std::string();
}

inline void setText(const platform::Ref<platform::ui::InputField>& field, std::string text) {
    if (platform::ui::InputField* f = field.get()) f->setText(std::move(text));
}

}  // namespace game::online::objects
