#pragma once
// A headless engine with the render module, the engine's test sprites and
// sample animation controllers, and a 480x270 software picture (a quarter of
// the 1920x1080 reference screen; the default camera shows 10 m of height, so
// one metre is 27 output pixels and the origin is at output (240, 135)).

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/animation_library.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace render_test {

class RenderSceneTest : public ::testing::Test {
protected:
    RenderSceneTest()
        : engine(platform::Engine::Settings{.headless = true, .seed = 1}),
          resources(assetsDir()),
          sprites(spritesDir()),
          animations((resources.mapFolder("Animation/", "animation", ".json"), resources), sprites),
          module(engine, sprites, animations),
          renderer(platform::render::Renderer::createHeadless(480, 270)) {
        module.setRenderer(renderer.get());
        engine.scenes().add("test", [](platform::Scene&) {});
        engine.scenes().load("test");
        scene = engine.activeScene();
    }

    // An object with a sprite renderer showing `sprite` at a world position.
    platform::render::SpriteRenderer& addSprite(const char* name, const char* sprite, platform::Vec3 position,
                                                int sortingOrder = 0) {
        platform::GameObject& object = scene->createObject(name);
        object.transform().setPosition(position);
        auto& added = object.addComponent<platform::render::SpriteRenderer>(sprites.get(sprite));
        added.setSortingOrder(sortingOrder);
        return added;
    }

    platform::render::Camera& addCamera(platform::Vec3 position) {
        platform::GameObject& object = scene->createObject("Main Camera");
        object.transform().setPosition(position);
        return object.addComponent<platform::render::Camera>();
    }

    // The frame as drawn now.
    platform::render::SurfacePtr draw() {
        module.drawFrame();
        platform::render::SurfacePtr picture = renderer->capture();
        EXPECT_TRUE(picture);
        return picture;
    }

    platform::Engine engine;
    platform::Resources resources;
    platform::render::SpriteLibrary sprites;
    platform::render::AnimationLibrary animations;
    platform::render::RenderModule module;
    std::unique_ptr<platform::render::Renderer> renderer;
    platform::Scene* scene = nullptr;
};

}  // namespace render_test
