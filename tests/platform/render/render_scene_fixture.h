#pragma once
// The engine's assembly, headless, with its render module, the engine's test sprites and
// sample animation controllers, and a 480x270 software picture (a quarter of
// the 1920x1080 reference screen; the default camera shows 10 m of height, so
// one metre is 27 output pixels and the origin is at output (240, 135)).

#include "platform/assembly/engine_assembly.h"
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
        : assembly(settings()), engine(assembly.engine()), sprites(assembly.sprites()), module(assembly.render()) {
        assembly.setRenderer(platform::render::Renderer::createHeadless(480, 270));
        renderer = assembly.renderer();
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

    static platform::assembly::Settings settings() {
        platform::assembly::Settings settings;
        settings.seed = 1;
        settings.assets = assetsDir();
        settings.resourceRules = [](platform::Resources& resources) {
            resources.mapFolder("Animation/", "animation", ".json");
        };
        return settings;
    }

    platform::assembly::EngineAssembly assembly;
    platform::Engine& engine;
    platform::render::SpriteLibrary& sprites;
    platform::render::RenderModule& module;
    platform::render::Renderer* renderer = nullptr;
    platform::Scene* scene = nullptr;
};

}  // namespace render_test
