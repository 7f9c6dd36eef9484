// A UI object's second placement for narrow screens: it holds below its aspect,
// the object's own rect holds at and above it, and a screen that crosses the
// threshold (a window resized) swaps them back and forth.

#include "ui_test_support.h"

#include "platform/render/screen_geometry.h"
#include "platform/ui/narrow_layout.h"

namespace {

using platform::render::ScreenRect;

class NarrowLayoutTest : public ui_test::UiFixture {
protected:
    NarrowLayoutTest() : before_(platform::render::currentScreen()) {}
    ~NarrowLayoutTest() override { platform::render::setCurrentScreen(before_); }

    static void screenOf(float width) { platform::render::setCurrentScreen({width, ScreenRect{0, 0, width, 1080}}); }

    // A counter of the run's top row: 250x84, its top-left corner 34 below the
    // top and 224 right of the middle; narrow: 0.85 of it, 244 right of the middle.
    platform::ui::NarrowLayout& counter() {
        platform::GameObject& object = scene->createObject("bestCounter", *canvas);
        auto& rect = object.addComponent<platform::ui::RectTransform>();
        rect.place({0.5f, 1.0f}, {224.0f, -34.0f}, {250.0f, 84.0f}, {0.0f, 1.0f});
        platform::ui::NarrowPlacement narrow;
        narrow.offset = platform::Vec2{244.0f, -30.0f};
        narrow.scale = platform::Vec2{0.85f, 0.85f};
        return object.addComponent<platform::ui::NarrowLayout>(narrow);
    }

    platform::render::ScreenLayout before_;
};

void expectRect(const ScreenRect& got, const ScreenRect& wanted, const std::string& where) {
    EXPECT_NEAR(got.x, wanted.x, 0.01f) << where;
    EXPECT_NEAR(got.y, wanted.y, 0.01f) << where;
    EXPECT_NEAR(got.w, wanted.w, 0.01f) << where;
    EXPECT_NEAR(got.h, wanted.h, 0.01f) << where;
}

TEST_F(NarrowLayoutTest, HoldsBelowItsAspectOnly) {
    struct Case {
        float width;
        bool narrow;
        ScreenRect rect;
    };
    const Case cases[] = {
        {1440.0f, true, {964.0f, 30.0f, 212.5f, 71.4f}},    // 4:3
        {1728.0f, true, {1108.0f, 30.0f, 212.5f, 71.4f}},   // 16:10
        {1840.0f, false, {1144.0f, 34.0f, 250.0f, 84.0f}},  // just above 1.7: the object's own rect
        {1920.0f, false, {1184.0f, 34.0f, 250.0f, 84.0f}},  // 16:9
        {2560.0f, false, {1504.0f, 34.0f, 250.0f, 84.0f}},  // 64:27
    };
    for (const Case& c : cases) {
        screenOf(c.width);
        platform::ui::NarrowLayout& layout = counter();
        const std::string where = std::to_string(c.width) + " wide";
        EXPECT_EQ(layout.narrowShown(), c.narrow) << where;
        expectRect(platform::ui::screenRectOf(layout.gameObject()), c.rect, where);
        scene->destroy(layout.gameObject());
        frame();
    }
}

TEST_F(NarrowLayoutTest, AResizedScreenSwapsThePlacementsAndKeepsWhatCodeMoved) {
    screenOf(1920.0f);
    platform::ui::NarrowLayout& layout = counter();
    platform::GameObject& object = layout.gameObject();
    auto* rect = object.getComponent<platform::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Code moves the object on the wide screen (a row mirrored for an Arabic reader, say).
    rect->anchoredPosition.x = 300.0f;

    screenOf(1440.0f);
    frame();
    EXPECT_TRUE(layout.narrowShown());
    expectRect(platform::ui::screenRectOf(object), {964.0f, 30.0f, 212.5f, 71.4f}, "narrowed");

    screenOf(1920.0f);
    frame();
    EXPECT_FALSE(layout.narrowShown());
    expectRect(platform::ui::screenRectOf(object), {1260.0f, 34.0f, 250.0f, 84.0f}, "widened again, as moved");
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0f);
}

TEST_F(NarrowLayoutTest, WhatTheNarrowPlacementLeavesOutStaysTheObjectsOwn) {
    screenOf(1440.0f);
    platform::GameObject& object = scene->createObject("worldStrip", *canvas);
    auto& rect = object.addComponent<platform::ui::RectTransform>();
    rect.place({0.5f, 1.0f}, {0.0f, -170.0f}, {1500.0f, 360.0f}, {0.5f, 1.0f});
    platform::ui::NarrowPlacement narrow;
    narrow.scale = platform::Vec2{0.94f, 0.94f};
    object.addComponent<platform::ui::NarrowLayout>(narrow);
    // The strip keeps its anchor, offset and size, drawn at 0.94 about its top middle.
    expectRect(platform::ui::screenRectOf(object), {15.0f, 170.0f, 1410.0f, 338.4f}, "scaled only");
    EXPECT_EQ(rect.sizeDelta, (platform::Vec2{1500.0f, 360.0f}));
    EXPECT_EQ(rect.anchoredPosition, (platform::Vec2{0.0f, -170.0f}));
}

}  // namespace
