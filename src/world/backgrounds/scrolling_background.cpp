/*
 * Scrolls background pictures by adding speed times frame time to the texture offset, so the pace
 * does not depend on the frame rate. At 0.035 widths per second a full width takes about 29
 * seconds, at 0.02 it takes 50.
 */
#include "world/backgrounds/scrolling_background.h"

#include "platform/core/time.h"
#include "run/move_sc.h"

namespace game {
namespace {

void slide(const platform::Ref<platform::render::SpriteRenderer>& renderer, float widths) {
    platform::render::SpriteRenderer* picture = renderer.get();
    if (picture == nullptr) return;
    platform::Vec2 offset = picture->material().mainTextureOffset();
    offset.x += widths;
    picture->material().setMainTextureOffset(offset);
}

}  // namespace

void scrollingBackground::update() {
    const move_sc* player = run_.player();
    // With no player found the picture keeps sliding; only a player known to be dead stops it.
    const bool dead = player != nullptr && player->alreadyDead2;
    slide(bgRend, dead ? 0.0f : bgSpeed * time().deltaTime());
}

void scrollingBackground1::update() { slide(bgRend, bgSpeed * time().deltaTime()); }

}  // namespace game
