/*
 * Keeps the lists of enabled sprite renderers, animators and cameras, and draws the frame from
 * them. Components add and remove themselves; endOfFrame() first plays the animators, which change
 * sprites and scales, and render() then draws the result. Each drawing clears to the camera's
 * background, puts the sorted sprites down and lets the screen passes draw over them. Without a
 * renderer nothing is drawn, but animators still play.
 */
#include "platform/render/render_module.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/animation_library.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// Items are compared by address, so adding one twice has no effect and it is not played or drawn
// twice per frame.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& ref : list)
        if (ref.get() == &item) return;
    list.emplace_back(item);
}

// Clears out references whose object is gone as well, since this pass visits the whole list
// anyway.
template <class T>
void removeItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& ref) { return ref.get() == &item || !ref; });
}

}  // namespace

RenderModule::RenderModule(Engine& engine, SpriteLibrary& sprites, AnimationLibrary& animations)
    : engine_(engine), sprites_(sprites), animations_(animations) {
    engine_.addModule(*this);
    // Publishing the libraries as services is what lets Animator::setController() find the
    // AnimationLibrary by type.
    engine_.provide<RenderModule>(this);
    engine_.provide<SpriteLibrary>(&sprites_);
    engine_.provide<AnimationLibrary>(&animations_);
}

RenderModule::~RenderModule() {
    engine_.removeModule(*this);
    // The services are withdrawn only if this module is still the one provided, so destroying it
    // leaves a replacement's entries alone.
    if (engine_.service<RenderModule>() == this) {
        engine_.provide<RenderModule>(nullptr);
        engine_.provide<SpriteLibrary>(nullptr);
        engine_.provide<AnimationLibrary>(nullptr);
    }
}

void RenderModule::add(SpriteRenderer& sprite) { addOnce(spriteRenderers_, sprite); }
void RenderModule::remove(SpriteRenderer& sprite) { removeItem(spriteRenderers_, sprite); }
void RenderModule::add(Animator& animator) { addOnce(animators_, animator); }
void RenderModule::remove(Animator& animator) { removeItem(animators_, animator); }
void RenderModule::add(Camera& camera) { addOnce(cameras_, camera); }
void RenderModule::remove(Camera& camera) { removeItem(cameras_, camera); }

// Passes draw in the order they were added. The list holds plain pointers, so a pass must be
// removed before it is destroyed.
void RenderModule::addScreenPass(ScreenPass& pass) {
    if (std::find(screenPasses_.begin(), screenPasses_.end(), &pass) == screenPasses_.end()) {
        screenPasses_.push_back(&pass);
    }
}

void RenderModule::removeScreenPass(ScreenPass& pass) { std::erase(screenPasses_, &pass); }

// An active scene's camera wins as soon as it is met; the first usable camera of another scene is
// returned only after the whole list has been searched. Among equals, the one registered first is
// chosen.
Camera* RenderModule::currentCamera() const {
    const Scene* active = engine_.activeScene();
    Camera* fallback = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.get();
        if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
        if (&camera->scene() == active) return camera;
        if (fallback == nullptr) fallback = camera;
    }
    return fallback;
}

WorldView RenderModule::currentView() const {
    const Camera* camera = currentCamera();
    return camera != nullptr ? camera->view() : WorldView{};
}

// With no renderer there is no letterbox to undo, so the point is passed on unchanged.
ScreenPoint RenderModule::windowToReference(ScreenPoint window) const {
    return renderer_ != nullptr ? renderer_->windowToReference(window) : window;
}

Vec2 RenderModule::windowToWorld(ScreenPoint window) const {
    return currentView().toWorld(windowToReference(window));
}

void RenderModule::endOfFrame(Engine& engine) {
    const float seconds = engine.time().deltaTime();
    // Playing sets sprites and scales only: it never adds or removes animators.
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
    // This walks the live list, so play() must not enable or disable an animator: add() and
    // remove() would invalidate the iterators.
    for (const Ref<Animator>& ref : animators_) {
        Animator* animator = ref.get();
        if (animator == nullptr || !animator->isActiveAndEnabled()) continue;
        invokeGuarded(*animator, "animation", [animator, seconds] { animator->play(seconds); });
    }
}

void RenderModule::render(Engine& /*engine*/) {
    // Headless runs skip regular drawing, but saveScreenshot() calls drawFrame() directly and so
    // still draws.
    if (renderer_ == nullptr || renderer_->headless()) return;
    drawFrame();
    renderer_->endFrame();
}

void RenderModule::drawFrame() {
    if (renderer_ == nullptr) return;
    const Camera* camera = currentCamera();
    const WorldView view = camera != nullptr ? camera->view() : WorldView{};
    renderer_->beginFrame(camera != nullptr ? camera->backgroundColor() : Color::black());
    drawWorld(view);
    // Indexing and reading the size anew each round lets a pass add another while drawing; the new
    // one is then drawn in the same frame.
    for (std::size_t i = 0; i < screenPasses_.size(); ++i) {
        ScreenPass* pass = screenPasses_[i];
        // A pass that throws a standard exception is logged, and the passes after it still draw.
        try {
            pass->drawScreen(*renderer_, engine_);
        } catch (const std::exception& e) {
            log::error(std::string("a screen pass failed: ") + e.what());
        }
    }
}

void RenderModule::drawWorld(const WorldView& view) {
    std::erase_if(spriteRenderers_, [](const Ref<SpriteRenderer>& ref) { return !ref; });
    drawList_.clear();
    for (const Ref<SpriteRenderer>& ref : spriteRenderers_) {
        SpriteRenderer* sprite = ref.get();
        if (sprite != nullptr && sprite->sprite() && sprite->isActiveAndEnabled()) drawList_.push_back(sprite);
    }
    // Lower sorting orders come first and so end up behind. std::sort does not keep equal elements
    // in place, so the creation sequence settles ties: the later sprite is on top, the same way
    // each frame.
    std::sort(drawList_.begin(), drawList_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->creationSequence() < b->creationSequence();
    });

    stats_ = FrameStats{};
    // Counted after dead references are gone but before filtering, so disabled objects in the list
    // and those without a picture are included.
    stats_.spritesKnown = spriteRenderers_.size();
    const Letterbox& letterbox = renderer_->letterbox();
    const float pixelsPerUnit = view.pixelsPerUnit();
    for (const SpriteRenderer* sprite : drawList_) {
        const Transform& transform = sprite->transform();
        const Vec3 position = transform.position();
        const Vec3 scale = transform.lossyScale();
        const Vec2 size = sprite->size();
        // Sizes use the scale's magnitude, as its sign becomes a flip below. At 108 pixels per
        // unit, a width of 2 with scale -1.5 gives 324 reference units.
        const float width = size.x * std::fabs(scale.x) * pixelsPerUnit;
        const float height = size.y * std::fabs(scale.y) * pixelsPerUnit;
        // Written as negated comparisons so a NaN size is skipped along with zero.
        if (!(width > 0.0f) || !(height > 0.0f)) continue;
        const ScreenPoint centre = view.toReference(position.xy());
        // The position marks the sprite's centre, while the rectangle starts at a corner: centre
        // 960 and width 324 put the left edge at 798. The letterbox then converts reference units
        // to output pixels.
        const ScreenRect output =
            letterbox.toOutput(ScreenRect{centre.x - width / 2.0f, centre.y - height / 2.0f, width, height});
        const Vec2 offset = sprite->material().mainTextureOffset();
        DrawOptions options;
        // A negative scale mirrors the picture, so together with flipX the two cancel out.
        options.flipX = sprite->flipX() != (scale.x < 0.0f);
        options.flipY = sprite->flipY() != (scale.y < 0.0f);
        options.rotation = transform.rotation();
        options.offsetU = static_cast<double>(offset.x);
        options.offsetV = static_cast<double>(offset.y);
        // The renderer may issue no draw call for a sprite; comparing the counter before and after
        // counts just those that caused one.
        const std::uint64_t before = renderer_->drawCalls();
        renderer_->drawSpriteOutput(*sprite->sprite(), output, sprite->color(), options);
        if (renderer_->drawCalls() != before) ++stats_.spritesDrawn;
    }
}

bool RenderModule::saveScreenshot(const std::filesystem::path& file) {
    if (renderer_ == nullptr) {
        log::error("screenshot " + file.string() + ": nothing to draw with (no renderer)");
        return false;
    }
    // Draws a fresh frame for the picture without calling endFrame(), so frame statistics are
    // replaced too.
    drawFrame();
    return renderer_->saveScreenshot(file);
}

}  // namespace platform::render
