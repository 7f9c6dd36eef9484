#pragma once
// The little moving parts of a run scene's screen that are not the game's
// logic: the jump control that answers the finger's touch at once, a picture
// that plays a loop of frames (the loading sign), a text that repeats another
// (the diamonds on the continue offer), the magnet field drawn at the size of
// its area round the runner, the music switch of a scene without a tile stream, and the
// results' banner brought back each time they show.

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace widgets {

// The full-screen jump control. A jump on a phone goes off as the finger
// touches, not when it lifts: the control runs its operations on the press
// (a click from the console or a test does the same).
class JumpControl final : public platform::ui::Button {
public:
    void pointerDown(platform::render::ScreenPoint) override { press(); }
    void click() override {}
    std::string typeName() const override { return "JumpControl"; }
};

// Shows `frames` in turn on the object's image, `framesPerSecond` of them per
// second of game time (the loading sign of the continue offer).
class FrameCycle final : public platform::Component {
public:
    FrameCycle(std::vector<platform::render::SpriteRef> frames, float framesPerSecond)
        : frames_(std::move(frames)), framesPerSecond_(framesPerSecond) {}
    void update() override;
    std::string typeName() const override { return "FrameCycle"; }

private:
    std::vector<platform::render::SpriteRef> frames_;
    float framesPerSecond_ = 12.0f;
    float elapsed_ = 0.0f;
    std::size_t shown_ = 0;
};

// Writes the text of `source` into the object's own text every frame.
class TextMirror final : public platform::Component {
public:
    explicit TextMirror(platform::Ref<platform::ui::Text> source) : source_(source) {}
    void update() override;
    std::string typeName() const override { return "TextMirror"; }

private:
    platform::Ref<platform::ui::Text> source_;
};

// The magnet field's picture, on a child of the magnet area: as wide as the
// area's circle collider reaches (the extra magnet's larger area looks larger)
// and drawn round the runner. The area itself reaches out ahead of the runner,
// where the nuts come from; the ring shows that the runner is magnetic, so it
// sits on the runner's own centre. It updates after the runner's controller,
// which moves the area, so it is made after the player.
class MagnetFieldLook final : public platform::Component {
public:
    explicit MagnetFieldLook(platform::Ref<platform::GameObject> runner) : runner_(runner) {}
    void update() override;
    std::string typeName() const override { return "MagnetFieldLook"; }

private:
    platform::Ref<platform::GameObject> runner_;
};

// The music of a run scene without a tile stream, on the object of its audio
// source, and its button's picture: muted and unmuted as the tile stream's
// toggle does it. Every run starts with the music on.
class MusicSwitch final : public platform::Component {
public:
    platform::render::SpriteRef musicOn, noMusic;
    platform::Ref<platform::ui::Image> picture;

    void toggle();
    bool muted() const { return muted_; }
    std::string typeName() const override { return "MusicSwitch"; }

private:
    bool muted_ = false;
};

// The banner of the results asks for a new view whenever the results show
// again (after a continue and a second death); the first showing requests its
// own when the banner component is created.
class BannerWhileShown final : public platform::Component {
public:
    void onEnable() override;
    std::string typeName() const override { return "BannerWhileShown"; }

private:
    bool shownBefore_ = false;
};

}  // namespace widgets
