// The UI is drawn by the render module's frame, over the world.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/render/animation_library.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "platform/ui/text_texture.h"
#include "ui_test_support.h"

namespace platform::ui {
namespace {

// Registers the UI as a screen pass of the render module and reads back what a whole frame
// painted. The members depend on one another in the order of their declaration: the libraries come
// before the module that uses them.
class UiScreenPassTest : public ui_test::UiFixture {
protected:
    UiScreenPassTest()
        : resources(std::filesystem::path(RUNNER_SOURCE_DIR) / "assets"),
          sprites(std::filesystem::path(RUNNER_SOURCE_DIR) / "assets" / "sprites"),
          animations(resources, sprites),
          module(engine, sprites, animations),
          renderer(render::Renderer::createHeadless(480, 270)) {
        module.setRenderer(renderer.get());
        module.addScreenPass(ui);
    }
    ~UiScreenPassTest() override {
        // Undone in the destructor's body, while the module, the renderer and the UI all still
        // exist. The renderer is the last member and so the first to be destroyed, which is why
        // its text textures go here as well.
        module.removeScreenPass(ui);
        if (renderer) TextTexture::releaseAllOf(renderer->sdl());
    }

    SDL_Color pixel(const render::SurfacePtr& picture, int x, int y) {
        Uint32 value = 0;
        std::memcpy(&value, static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4, sizeof(value));
        SDL_Color c{0, 0, 0, 0};
        SDL_GetRGBA(value, picture->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    Resources resources;
    render::SpriteLibrary sprites;
    render::AnimationLibrary animations;
    render::RenderModule module;
    std::unique_ptr<render::Renderer> renderer;
};

TEST_F(UiScreenPassTest, CanvasIsPaintedOverTheWorldAndTextsAreShapedOnce) {
    ASSERT_NE(renderer, nullptr);
    // The left half of the 1920 wide reference screen, which is x below 240 in the picture.
    place("panel", 0, 0, 960, 1080).addComponent<Image>().setColor({1.0f, 0.0f, 0.0f, 1.0f});
    Text& label = place("label", 1000, 500, 800, 100).addComponent<Text>();
    label.setText("Score 10");
    frame();
    module.drawFrame();
    // A second picture without another engine frame: the label's texture must be reused.
    module.drawFrame();
    const render::SurfacePtr picture = renderer->capture();
    ASSERT_TRUE(picture);
    // The point 100, 135 stands for 400, 540 on the reference screen.
    const SDL_Color left = pixel(picture, 100, 135);  // inside the panel (a quarter-size picture)
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    // Stands for 1600, 120, right of the panel and above the label, which starts at 500.
    const SDL_Color right = pixel(picture, 400, 30);  // outside it
    EXPECT_NE(right.r, 255);
    EXPECT_EQ(label.texture().renderCount(), 1U);
    EXPECT_GT(label.drawnRect().w, 0.0f);
}

}  // namespace
}  // namespace platform::ui
