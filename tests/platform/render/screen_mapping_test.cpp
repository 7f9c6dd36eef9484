#include "platform/render/letterbox.h"
#include "platform/render/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::Vec2;
using platform::render::Letterbox;
using platform::render::ScreenPoint;
using platform::render::SafeInsets;
using platform::render::ScreenRect;
using platform::render::WorldView;

TEST(Letterbox, FillsEveryScreenFromFourByThreeToTheWidest) {
    struct Case {
        int width;
        int height;
        float referenceWidth;  // the reference screen is always 1080 tall
        ScreenRect viewport;
    };
    const Case cases[] = {
        {1920, 1080, 1920, {0, 0, 1920, 1080}},
        {1280, 720, 1920, {0, 0, 1280, 720}},
        {2340, 1080, 2340, {0, 0, 2340, 1080}},  // a 19.5:9 phone: filled, more world at the sides
        {2560, 1080, 2560, {0, 0, 2560, 1080}},  // the widest filled
        {1024, 768, 1440, {0, 0, 1024, 768}},    // a 4:3 tablet: filled, less world at the sides
        {2048, 1536, 1440, {0, 0, 2048, 1536}},  // the same aspect at twice the pixels
        {1280, 800, 1728, {0, 0, 1280, 800}},    // 16:10, between the two
        {1280, 1024, 1440, {0, 32, 1280, 960}},  // 5:4, squarer than 4:3: bars above and below
        {800, 800, 1440, {0, 100, 800, 600}},    // square: bars above and below
        {3000, 1000, 2560, {315, 0, 2370, 1000}},  // wider than the widest: bars left and right
    };
    for (const Case& c : cases) {
        const Letterbox box(c.width, c.height);
        EXPECT_NEAR(box.referenceScreenWidth(), c.referenceWidth, 0.01f) << c.width << "x" << c.height;
        EXPECT_EQ(box.viewport(), c.viewport) << c.width << "x" << c.height;
        EXPECT_EQ(box.safeArea(), (ScreenRect{0, 0, box.referenceScreenWidth(), 1080})) << "no insets: all of it";
        // The reference corners land on the viewport corners.
        const ScreenPoint topLeft = box.toOutput(ScreenPoint{0, 0});
        const ScreenPoint bottomRight = box.toOutput(ScreenPoint{box.referenceScreenWidth(), 1080});
        EXPECT_NEAR(topLeft.x, c.viewport.x, 0.5f);
        EXPECT_NEAR(topLeft.y, c.viewport.y, 0.5f);
        EXPECT_NEAR(bottomRight.x, c.viewport.right(), 0.5f);
        EXPECT_NEAR(bottomRight.y, c.viewport.bottom(), 0.5f);
    }
}

TEST(Letterbox, OutputAndReferenceRoundTrip) {
    const Letterbox box(3000, 1000);
    for (const ScreenPoint p : {ScreenPoint{0, 0}, ScreenPoint{960, 540}, ScreenPoint{2559, 1079}}) {
        const ScreenPoint back = box.toReference(box.toOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // A press on the left bar lies left of the reference screen.
    EXPECT_LT(box.toReference(ScreenPoint{100, 500}).x, 0.0f);
}

TEST(Letterbox, TheSafeAreaKeepsClearOfTheInsets) {
    struct Case {
        int width;
        int height;
        SafeInsets insets;  // output pixels
        ScreenRect safe;    // reference units
    };
    const Case cases[] = {
        {2340, 1080, {100, 0, 50, 0}, {100, 0, 2190, 1080}},  // a notch at the left, a rounded corner at the right
        {1280, 720, {0, 20, 0, 40}, {0, 30, 1920, 990}},      // scaled by 1.5 into reference units
        {3000, 1000, {415, 0, 0, 0}, {108, 0, 2560, 1080}},   // the 315 px bar already keeps 315 of it clear
        {1920, 1080, {2000, 0, 2000, 0}, {480, 0, 960, 1080}},  // absurd insets: the middle half stays
        {1024, 768, {32, 0, 32, 24}, {45, 0, 1350, 1046}},     // a tablet's rounded corners, 1.40625 units a pixel
        {1280, 1024, {0, 40, 0, 40}, {0, 9, 1440, 1062}},      // the 32 px bars keep 32 of each 40 clear
    };
    for (const Case& c : cases) {
        const Letterbox box(c.width, c.height, c.insets);
        const ScreenRect safe = box.safeArea();
        EXPECT_NEAR(safe.x, c.safe.x, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(safe.y, c.safe.y, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(safe.right(), std::min(c.safe.x + c.safe.w, box.referenceScreenWidth()), 0.5f)
            << c.width << "x" << c.height;
        EXPECT_NEAR(safe.bottom(), std::min(c.safe.y + c.safe.h, 1080.0f), 0.5f) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, DegenerateOutputsStayUsable) {
    const Letterbox box(0, -5);
    EXPECT_GT(box.scale(), 0.0f);
    EXPECT_EQ(box.outputWidth(), 1);
    EXPECT_EQ(box.outputHeight(), 1);
}

TEST(WorldView, DefaultShowsTenMetresOfHeight) {
    const WorldView view;
    EXPECT_FLOAT_EQ(view.pixelsPerUnit(), 108.0f);
    EXPECT_FLOAT_EQ(view.worldHeight(), 10.0f);
    EXPECT_NEAR(view.worldWidth(), 17.777f, 1e-3f);
    // The camera's centre is the screen's centre; y points up in the world and down on screen.
    EXPECT_EQ(view.toReference(Vec2{0, 0}), (ScreenPoint{960, 540}));
    EXPECT_EQ(view.toReference(Vec2{1, 1}), (ScreenPoint{1068, 432}));
    EXPECT_EQ(view.toReference(Vec2{-5, -5}), (ScreenPoint{420, 1080}));
}

// The world keeps its height on every screen; a narrower one shows less of it
// at both sides, the camera's centre staying in the middle.
TEST(WorldView, KeepsItsHeightAndNarrowsWithTheScreen) {
    struct Case {
        float screenWidth;
        float worldWidth;
        float leftEdge;  // the world x at the screen's left edge, the camera at 0
    };
    const Case cases[] = {{1440, 13.333f, -6.667f}, {1920, 17.778f, -8.889f}, {2560, 23.704f, -11.852f}};
    const platform::render::ScreenLayout before = platform::render::currentScreen();
    for (const Case& c : cases) {
        platform::render::setCurrentScreen({c.screenWidth, ScreenRect{0, 0, c.screenWidth, 1080}});
        const WorldView view;
        EXPECT_FLOAT_EQ(view.worldHeight(), 10.0f) << c.screenWidth;
        EXPECT_NEAR(view.worldWidth(), c.worldWidth, 1e-3f) << c.screenWidth;
        EXPECT_NEAR(view.toWorld(ScreenPoint{0, 540}).x, c.leftEdge, 1e-3f) << c.screenWidth;
        EXPECT_EQ(view.toReference(Vec2{0, 0}), (ScreenPoint{c.screenWidth / 2.0f, 540})) << c.screenWidth;
    }
    platform::render::setCurrentScreen(before);
}

TEST(WorldView, FollowsTheCameraAndRoundTrips) {
    const WorldView view(Vec2{3.0f, -2.0f}, 2.5f);
    EXPECT_FLOAT_EQ(view.pixelsPerUnit(), 216.0f);
    EXPECT_EQ(view.toReference(Vec2{3.0f, -2.0f}), (ScreenPoint{960, 540}));
    const Vec2 world = view.toWorld(ScreenPoint{100.0f, 900.0f});
    const ScreenPoint back = view.toReference(world);
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 900.0f, 1e-3f);
}

TEST(WorldView, RefusesAnUnusableSize) {
    EXPECT_FLOAT_EQ(WorldView(Vec2{}, 0.0f).orthographicSize(), WorldView::defaultOrthographicSize);
    EXPECT_FLOAT_EQ(WorldView(Vec2{}, -1.0f).orthographicSize(), WorldView::defaultOrthographicSize);
}
