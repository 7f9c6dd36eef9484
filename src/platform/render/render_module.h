#pragma once
// The render engine module: plays the animators and draws each frame.
//
//   platform::render::SpriteLibrary sprites(assets / "sprites");
//   platform::render::AnimationLibrary animations(resources, sprites);
//   platform::render::RenderModule render(engine, sprites, animations);
//   render.setRenderer(renderer.get());   // a window; or headless for screenshots
//   physics.setSortingOrderLookup(platform::render::sortingOrderOf);
//
// Constructing it registers it with the engine (and offers the sprite and
// animation libraries as engine services); destroying it takes it out again.
//
// Each frame, in the engine's end-of-frame step, every enabled animator plays
// (after updates and tasks, so what the game set this frame shows this frame).
// Then, in the render step, a window's frame is drawn and presented: the world
// through the camera (sprites by sortingOrder, then creation order), then the
// screen passes (the UI canvas) in the order added. Headless runs draw nothing
// per frame; saveScreenshot draws the current frame once and writes it.

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/core/vec.h"
#include "platform/render/screen_geometry.h"
#include "platform/render/world_view.h"

#include <filesystem>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::render {

class AnimationLibrary;
class Animator;
class Camera;
class Renderer;
class SpriteLibrary;
class SpriteRenderer;

// Something drawn over the world in reference coordinates (the UI canvas).
class ScreenPass {
public:
    virtual ~ScreenPass() = default;
    virtual void drawScreen(Renderer& renderer, Engine& engine) = 0;
};

class RenderModule final : public EngineModule {
public:
    RenderModule(Engine& engine, SpriteLibrary& sprites, AnimationLibrary& animations);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    SpriteLibrary& sprites() { return sprites_; }
    AnimationLibrary& animations() { return animations_; }

    // The renderer to draw into (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    void addScreenPass(ScreenPass& pass);
    void removeScreenPass(ScreenPass& pass);

    // Draws the current frame into the renderer without presenting it.
    void drawFrame();
    // drawFrame, then the picture as a PNG. False (logged) without a renderer or
    // when the file cannot be written.
    bool saveScreenshot(const std::filesystem::path& file);

    // The camera's view now (see camera.h).
    WorldView currentView() const;
    Camera* currentCamera() const;
    // Pointer positions: window points to reference coordinates to the world.
    ScreenPoint windowToReference(ScreenPoint window) const;
    Vec2 windowToWorld(ScreenPoint window) const;
    Vec2 referenceToWorld(ScreenPoint reference) const { return currentView().toWorld(reference); }
    ScreenPoint worldToReference(Vec2 world) const { return currentView().toReference(world); }

    // What the last drawn frame held (the benchmark and tests read it).
    struct FrameStats {
        std::size_t spritesDrawn = 0;  // visible and inside the screen
        std::size_t spritesKnown = 0;  // enabled sprite renderers
    };
    const FrameStats& lastFrame() const { return stats_; }

    // Engine hooks.
    void endOfFrame(Engine& engine) override;
    void render(Engine& engine) override;

    // Components join and leave as they are enabled and disabled.
    void add(SpriteRenderer& sprite);
    void remove(SpriteRenderer& sprite);
    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Camera& camera);
    void remove(Camera& camera);

private:
    void drawWorld(const WorldView& view);

    Engine& engine_;
    SpriteLibrary& sprites_;
    AnimationLibrary& animations_;
    Renderer* renderer_ = nullptr;
    std::vector<Ref<SpriteRenderer>> spriteRenderers_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<ScreenPass*> screenPasses_;
    std::vector<SpriteRenderer*> drawList_;  // reused each frame
    FrameStats stats_{};
};

}  // namespace platform::render
