#pragma once
// Small steps on the references the hub's screen fills: a reference the screen
// left empty (or whose object is gone) is skipped, so a missing sentence or
// picture never stops a purchase half-way.

#include <string>

#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::hub::hub_refs {

inline void show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->setActive(shown);
}

inline void setNumber(const platform::Ref<platform::ui::Text>& text, int value) {
    if (platform::ui::Text* t = text.get()) t->setText(std::to_string(value));
}

inline void setColor(const platform::Ref<platform::ui::Text>& text, platform::Color color) {
    if (platform::ui::Text* t = text.get()) t->setColor(color);
}

inline void setPicture(const platform::Ref<platform::ui::Image>& image, const platform::render::SpriteRef& picture) {
    if (platform::ui::Image* i = image.get()) i->setSprite(picture);
}

}  // namespace game::hub::hub_refs
