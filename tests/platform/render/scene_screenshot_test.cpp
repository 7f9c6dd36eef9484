// A small scene drawn the way `runner --headless --screenshot` draws the last
// frame, compared with its stored picture.

#include "platform/render/animator.h"
#include "render_scene_fixture.h"

#include <SDL2/SDL_image.h>

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::render::Animator;
using platform::render::SpriteRenderer;
using platform::render::SurfacePtr;
using render_test::RenderSceneTest;

// Builds the scene from components, lets the engine run and compares the saved PNG, so sorting,
// animation, drawing and file output are tested together. Sorting orders set what covers what: the
// player has 5 and lies on top, although the bear and the ghost are added after it.
TEST_F(RenderSceneTest, ASmallSceneMatchesItsReferenceScreenshot) {
    addCamera(Vec3{0, 0, -10}).setBackgroundColor(Color::fromBytes(20, 20, 40));

    SpriteRenderer& background = addSprite("background", "engine/hill.svg", Vec3{0, 0, 0}, -10);
    // The default view is 10 units high and about 17.78 wide at 16:9, so this size just covers it.
    background.setSize(Vec2{17.8f, 10.0f});
    background.material().setMainTextureOffset(Vec2{0.4f, 0.0f});

    SpriteRenderer& ground = addSprite("ground", "engine/square_white.svg", Vec3{0, -4.25f, 0}, 0);
    // Centred at -4.25 and 1.5 high, the ground spans -5 to -3.5 and so rests on the lower edge of
    // the default view.
    ground.setSize(Vec2{18.0f, 1.5f});
    ground.setColor(Color::fromBytes(90, 60, 30));

    GameObject& player = scene->createObject("player");
    player.transform().setPosition(Vec3{-5.0f, -2.6f, 0.0f});
    player.transform().setLocalScale(Vec3{1.5f, 1.5f, 1.0f});
    // No sprite is set here; the picture comes from the Animator added next.
    player.addComponent<SpriteRenderer>().setSortingOrder(5);
    player.addComponent<Animator>("Animation/sample_walker");

    SpriteRenderer& hazard = addSprite("bear", "engine/quadrants.svg", Vec3{3.0f, -2.5f, 0}, 3);
    hazard.transform().setLocalRotation(20.0f);
    SpriteRenderer& ghost = addSprite("ghost", "engine/square_white.svg", Vec3{6.0f, 1.0f, 0}, 4);
    ghost.setColor(Color::white(0.5f));
    ghost.setFlipX(true);

    // 0.15 s of play: the walker shows its second frame.
    for (int i = 0; i < 9; ++i) engine.runFrame();

    const std::filesystem::path file = render_test::outputDir() / "small_scene.png";
    // Removed first, so the picture read back can only come from this run.
    std::filesystem::remove(file);
    ASSERT_TRUE(module.saveScreenshot(file));
    SurfacePtr written(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(written) << "the screenshot is a readable PNG";
    // The 80 here matches the limit on differentPixels below; keep them equal.
    const render_test::Comparison result = render_test::compareWithReference(*written, "small_scene", 40, 80);
    EXPECT_TRUE(result.sizesMatch) << result.message;
    EXPECT_LE(result.differentPixels, 80) << result.message;
    // Background, ground, player, bear and ghost make five; fewer means one of them was dropped.
    EXPECT_GE(module.lastFrame().spritesDrawn, 5u);
}

// Ground, player and ghost are left out as well, so the difference lies far above the permitted 80
// pixels.
TEST_F(RenderSceneTest, TheReferenceComparisonCatchesAChangedPicture) {
    // The same scene with the hazard moved must not pass as the reference: the
    // comparison is only worth something if it fails on a real difference.
    if (render_test::updatingReferences()) GTEST_SKIP() << "references are being rewritten";
    addCamera(Vec3{0, 0, -10}).setBackgroundColor(Color::fromBytes(20, 20, 40));
    SpriteRenderer& background = addSprite("background", "engine/hill.svg", Vec3{0, 0, 0}, -10);
    background.setSize(Vec2{17.8f, 10.0f});
    background.material().setMainTextureOffset(Vec2{0.4f, 0.0f});
    addSprite("bear", "engine/quadrants.svg", Vec3{-3.0f, 2.5f, 0}, 3);
    // Draws straight from the module without running the engine, as nothing in this scene is
    // animated.
    module.drawFrame();
    const SurfacePtr picture = renderer->capture();
    ASSERT_TRUE(picture);
    // The last argument names the output, so the diff made here on purpose is kept apart from one
    // for small_scene itself.
    const render_test::Comparison result = render_test::compareWithReference(*picture, "small_scene", 40, 80, "small_scene_changed");
    EXPECT_TRUE(result.sizesMatch);
    // The exact opposite of the limit in the test above: a picture that passes there must fail
    // here.
    EXPECT_GT(result.differentPixels, 80);
    EXPECT_NE(result.message.find("diff:"), std::string::npos) << "a failure names the diff picture";
    EXPECT_TRUE(std::filesystem::exists(render_test::outputDir() / "small_scene_changed-diff.png"));
}
