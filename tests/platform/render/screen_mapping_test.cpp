#include "platform/render/letterbox.h"
#include "platform/render/world_view.h"

#include <gtest/gtest.h>

using platform::Vec2;
using platform::render::Letterbox;
using platform::render::ScreenPoint;
using platform::render::ScreenRect;
using platform::render::WorldView;

TEST(Letterbox, FitsTheReferenceScreenIntoAnyOutput) {
    struct Case {
        int width;
        int height;
        ScreenRect viewport;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1280, 720, {0, 0, 1280, 720}},
        {2400, 1080, {240, 0, 1920, 1080}},  // a wide phone: bars left and right
        {1024, 768, {0, 96, 1024, 576}},     // 4:3: bars above and below
        {800, 800, {0, 175, 800, 450}},
    };
    for (const Case& c : cases) {
        const Letterbox box(c.width, c.height);
        EXPECT_EQ(box.viewport(), c.viewport) << c.width << "x" << c.height;
        // The reference corners land on the viewport corners.
        const ScreenPoint topLeft = box.toOutput(ScreenPoint{0, 0});
        const ScreenPoint bottomRight = box.toOutput(ScreenPoint{1920, 1080});
        EXPECT_NEAR(topLeft.x, c.viewport.x, 0.5f);
        EXPECT_NEAR(topLeft.y, c.viewport.y, 0.5f);
        EXPECT_NEAR(bottomRight.x, c.viewport.right(), 0.5f);
        EXPECT_NEAR(bottomRight.y, c.viewport.bottom(), 0.5f);
    }
}

TEST(Letterbox, OutputAndReferenceRoundTrip) {
    const Letterbox box(2400, 1080);
    for (const ScreenPoint p : {ScreenPoint{0, 0}, ScreenPoint{960, 540}, ScreenPoint{1919, 1079}}) {
        const ScreenPoint back = box.toReference(box.toOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // A press on the left bar lies left of the reference screen.
    EXPECT_LT(box.toReference(ScreenPoint{100, 500}).x, 0.0f);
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
