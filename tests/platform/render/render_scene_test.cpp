/*
 * Builds small scenes with addCamera and addSprite, draws them with draw() and reads single pixels
 * of the software picture to check placement, order, visibility, shape, texture offset and screen
 * passes. At the default view a world point (x, y) lands at column 240 + 27x and row 135 - 27y
 * from the camera's centre, and the probes follow from that. They sit a few pixels away from
 * edges, so exact colours can be compared despite blended borders. Other tests check pointer
 * mapping, the dump and screenshots.
 */
#include "render_scene_fixture.h"

#include "platform/core/log.h"
#include "support/logged_errors.h"

#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::render::Camera;
using platform::render::Renderer;
using platform::render::ScreenPass;
using platform::render::ScreenPoint;
using platform::render::ScreenRect;
using platform::render::SpriteRenderer;
using render_test::near;
using render_test::Pixel;
using render_test::pixelAt;
using namespace render_test::colors;
using render_test::RenderSceneTest;

TEST_F(RenderSceneTest, SpritesStandAtTheirWorldPositionAtTheirOwnSize) {
    addCamera(Vec3{0, 0, -10}).setBackgroundColor(Color::black());
    addSprite("box", "engine/square_red.svg", Vec3{2, 1, 0});  // 1 m square: 27 px
    const auto p = draw();
    // Centre at (240 + 54, 135 - 27) = (294, 108), spanning 280.5..307.5 across.
    EXPECT_EQ(pixelAt(*p, 294, 108), red);
    // The probes lie 12 px from the centre, inside the half width of 13.5; those at 278 and 310
    // lie 16 px away, just outside.
    EXPECT_EQ(pixelAt(*p, 282, 96), red);
    EXPECT_EQ(pixelAt(*p, 306, 120), red);
    EXPECT_EQ(pixelAt(*p, 278, 108), black);
    EXPECT_EQ(pixelAt(*p, 310, 108), black);
    EXPECT_EQ(module.lastFrame().spritesDrawn, 1u);
}

TEST_F(RenderSceneTest, HigherSortingOrderDrawsInFrontThenCreationOrder) {
    addCamera(Vec3{0, 0, -10});
    // The front sprite is created first, so creation order alone would put the blue one on top.
    addSprite("front", "engine/square_red.svg", Vec3{0, 0, 0}, 3);
    addSprite("back", "engine/square_blue.svg", Vec3{0, 0, 0}, 0);
    addSprite("tieFirst", "engine/square_green.svg", Vec3{3, 0, 0}, 1);
    addSprite("tieSecond", "engine/square_white.svg", Vec3{3, 0, 0}, 1);
    const auto p = draw();
    EXPECT_EQ(pixelAt(*p, 240, 135), red) << "order 3 over order 0, though made first";
    // Three metres right of the centre is 81 px.
    EXPECT_EQ(pixelAt(*p, 240 + 81, 135), white) << "equal order: the later one in front";
}

TEST_F(RenderSceneTest, HiddenDisabledAndSpritelessRenderersDrawNothing) {
    Camera& camera = addCamera(Vec3{0, 0, -10});
    camera.setBackgroundColor(Color::black());
    SpriteRenderer& hidden = addSprite("hidden", "engine/square_red.svg", Vec3{-4, 0, 0});
    SpriteRenderer& disabled = addSprite("disabled", "engine/square_red.svg", Vec3{0, 0, 0});
    SpriteRenderer& none = addSprite("none", "engine/square_red.svg", Vec3{4, 0, 0});
    hidden.gameObject().setActive(false);
    disabled.setEnabled(false);
    none.setSprite(nullptr);
    auto p = draw();
    // The columns are 240 - 108, 240 and 240 + 108, for objects at -4, 0 and 4 m.
    for (int x : {132, 240, 348}) EXPECT_EQ(pixelAt(*p, x, 135), black) << x;
    EXPECT_EQ(module.lastFrame().spritesDrawn, 0u);

    // Undoing all three changes and drawing again proves that the probes hit the sprites, so the
    // black seen before came from the hiding and not from a wrong position.
    hidden.gameObject().setActive(true);
    disabled.setEnabled(true);
    none.setSprite(sprites.get("engine/square_green.svg"));
    p = draw();
    EXPECT_EQ(pixelAt(*p, 132, 135), red);
    EXPECT_EQ(pixelAt(*p, 240, 135), red);
    EXPECT_EQ(pixelAt(*p, 348, 135), green);
}

TEST_F(RenderSceneTest, TheCameraPositionMovesTheView) {
    Camera& camera = addCamera(Vec3{0, 0, -10});
    camera.setBackgroundColor(Color::black());
    addSprite("box", "engine/square_red.svg", Vec3{5, -2, 0});
    camera.transform().setPosition(Vec3{5, -2, -10});
    auto p = draw();
    EXPECT_EQ(pixelAt(*p, 240, 135), red) << "the camera looks at the box";
    // A shake: the camera moved by (0.5, 0.5): the box goes left and down on screen.
    camera.transform().setPosition(Vec3{5.5f, -1.5f, -10});
    p = draw();
    // Half a metre is 13.5 px, so the box's centre is now near (226.5, 148.5).
    EXPECT_EQ(pixelAt(*p, 240 - 13, 135 + 13), red);
    // This point was red before the move: the centred box reached from 226.5 to 253.5 across and
    // from 121.5 to 148.5 down.
    EXPECT_EQ(pixelAt(*p, 240 + 10, 135 - 10), black);
}

TEST_F(RenderSceneTest, ASmallerOrthographicSizeZoomsIn) {
    const test_support::ExpectLoggedError expect("orthographic size 0.000000 refused");
    Camera& camera = addCamera(Vec3{0, 0, -10});
    camera.setBackgroundColor(Color::black());
    // The size is half the visible height: 2.5 shows 5 m, and 270 / 5 is 54 px per metre. The box
    // then reaches 27 px from the centre, so 24 is inside and 30 outside; at the default size 24
    // would already be outside.
    camera.setOrthographicSize(2.5f);  // one metre is now 54 output pixels
    addSprite("box", "engine/square_red.svg", Vec3{0, 0, 0});
    const auto p = draw();
    EXPECT_EQ(pixelAt(*p, 240 + 24, 135), red);
    EXPECT_EQ(pixelAt(*p, 240 + 30, 135), black);

    platform::log::setStderrEnabled(false);
    platform::log::Capture capture;
    camera.setOrthographicSize(0.0f);
    // A refused size leaves the previous one in force.
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 2.5f);
    EXPECT_TRUE(capture.contains("refused"));
    platform::log::setStderrEnabled(true);
}

TEST_F(RenderSceneTest, ScaleRotationFlipAndParentsShapeTheSprite) {
    addCamera(Vec3{0, 0, -10}).setBackgroundColor(Color::black());
    SpriteRenderer& plain = addSprite("plain", "engine/quadrants.svg", Vec3{-5, 2, 0});
    // At twice its size each quadrant is 27 px wide, so the offsets of 13 px used below fall near
    // the quadrants' middles.
    plain.transform().setLocalScale(Vec3{2, 2, 1});  // 54 px square
    SpriteRenderer& mirrored = addSprite("mirrored", "engine/quadrants.svg", Vec3{0, 2, 0});
    mirrored.transform().setLocalScale(Vec3{-2, 2, 1});
    SpriteRenderer& flipped = addSprite("flipped", "engine/quadrants.svg", Vec3{5, 2, 0});
    flipped.transform().setLocalScale(Vec3{2, 2, 1});
    flipped.setFlipY(true);
    GameObject& parent = scene->createObject("parent");
    parent.transform().setPosition(Vec3{-3, -2, 0});
    parent.transform().setLocalRotation(90.0f);
    GameObject& child = scene->createObject("child", parent);
    // With no offset of its own the child's centre is the parent's position, so the turn changes
    // only its orientation.
    child.transform().setLocalPosition(Vec3{0, 0, 0});
    child.transform().setLocalScale(Vec3{2, 2, 1});
    child.addComponent<SpriteRenderer>(sprites.get("engine/quadrants.svg"));

    const auto p = draw();
    // Returns the colours in the order top left, top right, bottom left, bottom right.
    auto quadrantsAt = [&p](float cx, float cy) {
        const int x = static_cast<int>(cx);
        const int y = static_cast<int>(cy);
        return std::array<Pixel, 4>{pixelAt(*p, x - 13, y - 13), pixelAt(*p, x + 13, y - 13),
                                    pixelAt(*p, x - 13, y + 13), pixelAt(*p, x + 13, y + 13)};
    };
    EXPECT_EQ(quadrantsAt(240 - 135, 135 - 54), (std::array<Pixel, 4>{red, green, blue, yellow}));
    EXPECT_EQ(quadrantsAt(240, 135 - 54), (std::array<Pixel, 4>{green, red, yellow, blue})) << "negative x scale mirrors";
    EXPECT_EQ(quadrantsAt(240 + 135, 135 - 54), (std::array<Pixel, 4>{blue, yellow, red, green})) << "flipY";
    // A positive angle turns counterclockwise on screen: the red of the top left goes to the
    // bottom left, and the green of the top right to the top left.
    EXPECT_EQ(quadrantsAt(240 - 81, 135 + 54), (std::array<Pixel, 4>{green, yellow, red, blue}))
        << "the parent's quarter turn turns the child";
}

TEST_F(RenderSceneTest, AnExplicitSizeReplacesTheSpritesOwn) {
    addCamera(Vec3{0, 0, -10}).setBackgroundColor(Color::black());
    SpriteRenderer& ground = addSprite("ground", "engine/square_green.svg", Vec3{0, -4, 0});
    // 10 m by 1 m is 270 by 27 px, so the ground ends 135 px to either side of the centre: 130 is
    // inside and 140 outside.
    ground.setSize(Vec2{10.0f, 1.0f});
    EXPECT_EQ(ground.size(), (Vec2{10.0f, 1.0f}));
    const auto p = draw();
    EXPECT_EQ(pixelAt(*p, 240 - 130, 135 + 108), green);
    EXPECT_EQ(pixelAt(*p, 240 + 130, 135 + 108), green);
    EXPECT_EQ(pixelAt(*p, 240 + 140, 135 + 108), black);
    // Going back to the sprite's own size drops the explicit one, here to 1 m square.
    ground.useSpriteSize();
    EXPECT_EQ(ground.size(), (Vec2{1.0f, 1.0f}));
}

TEST_F(RenderSceneTest, TheMaterialOffsetSlidesARepeatingBackground) {
    addCamera(Vec3{0, 0, -10});
    SpriteRenderer& background = addSprite("background", "engine/stripes.svg", Vec3{0, 0, 0});
    background.setSize(Vec2{16.0f, 8.0f});  // 432 x 216 px: bands of 108 px from x = 24
    auto p = draw();
    EXPECT_EQ(pixelAt(*p, 24 + 54, 135), red);
    // The offset counts in texture widths: 0.25 is one of the four bands. The second band's green
    // moves into the first place, and the red that left on the left comes in again on the right.
    background.material().setMainTextureOffset(Vec2{0.25f, 0.0f});
    p = draw();
    EXPECT_EQ(pixelAt(*p, 24 + 54, 135), green);
    EXPECT_EQ(pixelAt(*p, 24 + 432 - 54, 135), red);
    // Many texture widths later the picture is the same.
    background.material().setMainTextureOffset(Vec2{4096.25f, 0.0f});
    const auto later = draw();
    // Steps of 9 px from 30 stay within the background, which ends at 456, and miss the band
    // borders at 132, 240 and 348.
    for (int x = 30; x < 450; x += 9) ASSERT_EQ(pixelAt(*later, x, 135), pixelAt(*p, x, 135)) << x;
}

TEST_F(RenderSceneTest, WithoutACameraTheViewIsTheOriginAtTheDefaultSize) {
    addSprite("box", "engine/square_red.svg", Vec3{0, 0, 0});
    const auto p = draw();
    EXPECT_EQ(pixelAt(*p, 240, 135), red);
    EXPECT_EQ(pixelAt(*p, 10, 10), black);
    // The fallback view does not create a camera: the module still reports none.
    EXPECT_EQ(module.currentCamera(), nullptr);
}

TEST_F(RenderSceneTest, ADestroyedSpriteLeavesTheFrame) {
    addCamera(Vec3{0, 0, -10}).setBackgroundColor(Color::black());
    SpriteRenderer& box = addSprite("box", "engine/square_red.svg", Vec3{0, 0, 0});
    scene->destroy(box.gameObject());
    // The removal is checked after a whole engine frame, not straight after destroy().
    engine.runFrame();
    const auto p = draw();
    EXPECT_EQ(pixelAt(*p, 240, 135), black);
    // Counts the renderers the module knows of, not those drawn, so a sprite that was merely
    // skipped would still fail here.
    EXPECT_EQ(module.lastFrame().spritesKnown, 0u);
}

TEST_F(RenderSceneTest, ScreenPassesDrawOverTheWorldInReferenceCoordinates) {
    struct Banner : ScreenPass {
        void drawScreen(Renderer& r, platform::Engine&) override {
            // Reference coordinates are four times the output ones: rows 960 to 1080 become output
            // rows 240 to 270 over the full width.
            r.fillRect(ScreenRect{0, 960, 1920, 120}, Color{0.0f, 0.0f, 1.0f, 1.0f});
            ++drawn;
        }
        int drawn = 0;
    } banner;
    addCamera(Vec3{0, 0, -10});
    // The ground covers output rows 243 to 270, so the probe at row 260 lies in both the ground
    // and the banner.
    addSprite("ground", "engine/square_red.svg", Vec3{0, -4.5f, 0}, 100).setSize(Vec2{20.0f, 1.0f});
    module.addScreenPass(banner);
    auto p = draw();
    EXPECT_EQ(banner.drawn, 1);
    EXPECT_EQ(pixelAt(*p, 240, 260), blue) << "the UI covers even a high sorting order";
    // The module works on this very object, as the counter shows, and the banner is a local that
    // ends before the fixture does. It must be taken out before the test returns.
    module.removeScreenPass(banner);
    p = draw();
    EXPECT_EQ(pixelAt(*p, 240, 260), red);
}

TEST_F(RenderSceneTest, PointerPositionsMapToTheWorld) {
    addCamera(Vec3{10, 3, -10});
    // Headless: window points are output pixels.
    const Vec2 centre = module.windowToWorld(ScreenPoint{240, 135});
    EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 3.0f, 1e-4f);
    const Vec2 corner = module.windowToWorld(ScreenPoint{0, 0});
    // Half the width is 240 / 27, or 8.8889 m, and half the height is 5 m. Window y grows
    // downwards while world y grows upwards, so the top left corner has the larger y.
    EXPECT_NEAR(corner.x, 10.0f - 8.8889f, 1e-3f);
    EXPECT_NEAR(corner.y, 3.0f + 5.0f, 1e-3f);
    const ScreenPoint back = module.worldToReference(Vec2{10, 3});
    EXPECT_NEAR(back.x, 960.0f, 1e-3f);
    EXPECT_NEAR(back.y, 540.0f, 1e-3f);
}

TEST_F(RenderSceneTest, ContactsReadTheSortingOrderOfTheSprite) {
    SpriteRenderer& bear = addSprite("bear", "engine/square_red.svg", Vec3{0, 0, 0}, 3);
    GameObject& bare = scene->createObject("marker");
    EXPECT_EQ(platform::render::sortingOrderOf(bear.gameObject()), 3);
    // An object without a sprite renderer counts as order 0.
    EXPECT_EQ(platform::render::sortingOrderOf(bare), 0);
}

TEST_F(RenderSceneTest, TheDumpDescribesTheSprite) {
    SpriteRenderer& nut = addSprite("nut", "engine/square_red.svg", Vec3{0, 0, 0}, 2);
    nut.setColor(Color::white(0.5f));
    nlohmann::json out = nlohmann::json::object();
    nut.describe(out);
    EXPECT_EQ(out["sprite"], "engine/square_red.svg");
    EXPECT_EQ(out["sortingOrder"], 2);
    EXPECT_FLOAT_EQ(out["color"][3].get<float>(), 0.5f);
    nut.setSprite(nullptr);
    // Written into the same object as before, so the dump must overwrite the old sprite name with
    // null and not just leave the key out.
    nut.describe(out);
    EXPECT_TRUE(out["sprite"].is_null());
}

TEST_F(RenderSceneTest, HeadlessFramesDrawNothingUntilAScreenshotIsTaken) {
    addCamera(Vec3{0, 0, -10});
    addSprite("box", "engine/square_red.svg", Vec3{0, 0, 0});
    for (int i = 0; i < 3; ++i) engine.runFrame();
    EXPECT_EQ(renderer->spriteTextures().rasterCount(), 0u) << "no per-frame drawing headless";
    const std::filesystem::path file = render_test::outputDir() / "headless_shot.png";
    // The output folder keeps files between runs; without this a picture from an earlier run could
    // satisfy the load below.
    std::filesystem::remove(file);
    ASSERT_TRUE(module.saveScreenshot(file));
    platform::render::SurfacePtr loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded);
    // A loaded PNG may come in another pixel layout, while pixelAt reads four bytes per pixel.
    const platform::render::SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(pixelAt(*argb, 240, 135), red);
}

TEST_F(RenderSceneTest, AScreenshotWithoutARendererFailsClearly) {
    const test_support::ExpectLoggedError expect("nothing to draw with");
    // Takes away the renderer the fixture installed; the screenshot must then return false and log
    // the reason.
    module.setRenderer(nullptr);
    platform::log::setStderrEnabled(false);
    platform::log::Capture capture;
    EXPECT_FALSE(module.saveScreenshot(render_test::outputDir() / "never.png"));
    EXPECT_TRUE(capture.contains("no renderer"));
    platform::log::setStderrEnabled(true);
}
