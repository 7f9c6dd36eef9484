/*
 * Small components that keep something on their own object up to date: a sprite, a text, a ring's
 * size and place, the music, a banner. The per-frame ones look their components up on each update
 * and compare before setting a sprite, text or size. Where a component or reference is missing,
 * the step that needs it is skipped.
 */
#include "widgets/run_widgets.h"

#include "hub/ads/banner_ad_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace widgets {

void FrameCycle::update() {
    if (frames_.empty() || framesPerSecond_ <= 0.0f) return;
    platform::ui::Image* image = gameObject().getComponent<platform::ui::Image>();
    if (image == nullptr) return;
    elapsed_ += time().deltaTime();
    const float frameLength = 1.0f / framesPerSecond_;
    // A long frame advances several pictures and the remainder carries over, so the loop keeps its
    // pace: at 10 pictures per second, 0.25 s advances two and leaves 0.05 s.
    while (elapsed_ >= frameLength) {
        elapsed_ -= frameLength;
        shown_ = (shown_ + 1) % frames_.size();
    }
    if (image->sprite() != frames_[shown_]) image->setSprite(frames_[shown_]);
}

void TextMirror::update() {
    platform::ui::Text* own = gameObject().getComponent<platform::ui::Text>();
    const platform::ui::Text* source = source_.get();
    if (own != nullptr && source != nullptr && own->text() != source->text()) own->setText(source->text());
}

void MagnetFieldLook::update() {
    const platform::GameObject* areaObject = gameObject().parent();
    const auto* area = areaObject ? areaObject->getComponent<platform::physics::CircleCollider2D>() : nullptr;
    auto* look = gameObject().getComponent<platform::render::SpriteRenderer>();
    if (area == nullptr || look == nullptr) return;
    // The collider gives a radius and the sprite takes a full width, so a radius of 3 draws a ring
    // 6 across.
    const float across = 2.0f * area->radius();
    if (look->size() != platform::Vec2{across, across}) look->setSize({across, across});
    if (const platform::GameObject* runner = runner_.get()) {
        const platform::Vec3 at = runner->transform().position();
        gameObject().transform().setPosition({at.x, at.y, 0.0f});
    }
}

void MusicSwitch::toggle() {
    // The flag flips even without an audio source or picture, so muted() reports the choice, not
    // the sound.
    muted_ = !muted_;
    if (auto* music = gameObject().getComponent<platform::audio::AudioSource>()) music->setMute(muted_);
    if (platform::ui::Image* image = picture.get()) image->setSprite(muted_ ? noMusic : musicOn);
}

void BannerWhileShown::onEnable() {
    // The first enabling only sets the flag; each later one requests a banner.
    if (shownBefore_) {
        if (auto* banner = gameObject().getComponent<game::hub::bannerAdManager>()) banner->RequestBanner();
    }
    shownBefore_ = true;
}

}  // namespace widgets
