#pragma once
// Small steps on the references the run scene fills. A reference the scene
// left empty (or whose object is gone) is skipped: the run goes on without
// that sound or panel instead of stopping in the middle of a death or a
// continue.

#include <string>
#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace game::refs {

inline void show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->setActive(shown);
}

// Shows or hides the object a component sits on ("the object of magnetText").
template <class C>
void showObjectOf(const platform::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject().setActive(shown);
}

inline bool isShown(const platform::Ref<platform::GameObject>& object) {
    const platform::GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}

inline void play(const platform::Ref<platform::audio::AudioSource>& sound) {
    if (platform::audio::AudioSource* s = sound.get()) s->play();
}

inline void stop(const platform::Ref<platform::audio::AudioSource>& sound) {
    if (platform::audio::AudioSource* s = sound.get()) s->stop();
}

inline void setText(const platform::Ref<platform::ui::Text>& text, std::string value) {
    if (platform::ui::Text* t = text.get()) t->setText(std::move(value));
}

inline void setNumber(const platform::Ref<platform::ui::Text>& text, long long value) {
    setText(text, std::to_string(value));
}

inline void setColor(const platform::Ref<platform::ui::Text>& text, platform::Color color) {
    if (platform::ui::Text* t = text.get()) t->setColor(color);
}

}  // namespace game::refs
