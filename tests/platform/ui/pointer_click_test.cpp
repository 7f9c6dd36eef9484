// Presses go to the top-most widget under the pointer; a press on nothing is a tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "support/logged_errors.h"
#include "ui_test_support.h"

namespace platform::ui {
namespace {

// The cases set the pointer by hand or through tap(), let frame() pass, and then read what the
// listeners recorded. Positions given to place() and button() are x, y, width, height in pixels
// from the top left, and the optional last argument is the parent.
class PointerClickTest : public ui_test::UiFixture {};

TEST_F(PointerClickTest, ClickHitsTheTopMostWidgetOnly) {
    std::vector<std::string> clicks;
    Button& below = button("jumpControl", 0, 0, 1920, 1080);  // the run's full-screen control
    Button& above = button("pauseButton", 100, 100, 200, 100);
    below.onClick.addListener([&clicks] { clicks.push_back("jump"); });
    above.onClick.addListener([&clicks] { clicks.push_back("pause"); });

    // (150, 150) lies in both buttons, since the pause button spans x 100 to 300 and y 100 to 200;
    // the one created later wins. (1000, 700) lies in the full-screen one alone.
    tap(150, 150);
    EXPECT_EQ(clicks, (std::vector<std::string>{"pause"}));
    tap(1000, 700);
    EXPECT_EQ(clicks, (std::vector<std::string>{"pause", "jump"}));
    // The full-screen button caught the second press, so it does not count as a press on nothing.
    EXPECT_FALSE(input.pointer().pressedOnNothing());

    above.gameObject().setActive(false);  // a hidden button lets the press through
    tap(150, 150);
    EXPECT_EQ(clicks.back(), "jump");
    EXPECT_EQ(clicks.size(), 3U);
}

TEST_F(PointerClickTest, LaterCanvasOfHigherOrderCoversAnEarlierOne) {
    std::vector<std::string> clicks;
    GameObject& overlayCanvas = scene->createObject("Overlay");
    overlayCanvas.addComponent<Canvas>().sortingOrder = 5;
    // Both buttons cover the same 400x400 square, so only the canvas order can decide: 10 beats 5,
    // although the overlay canvas was created later.
    canvas->getComponent<Canvas>()->sortingOrder = 10;  // the first canvas now draws last
    Button& onTop = button("onTop", 0, 0, 400, 400);
    Button& underneath = button("underneath", 0, 0, 400, 400, &overlayCanvas);
    onTop.onClick.addListener([&clicks] { clicks.push_back("top"); });
    underneath.onClick.addListener([&clicks] { clicks.push_back("under"); });
    tap(200, 200);
    EXPECT_EQ(clicks, (std::vector<std::string>{"top"}));
}

TEST_F(PointerClickTest, ANonInteractableWidgetCatchesThePressButDoesNothing) {
    int jumps = 0;
    int buys = 0;
    Button& below = button("jumpControl", 0, 0, 1920, 1080);
    Button& above = button("buyButton", 100, 100, 200, 100);
    below.onClick.addListener([&jumps] { ++jumps; });
    above.onClick.addListener([&buys] { ++buys; });
    // A disabled button still takes part in finding the widget under the pointer. If it were
    // skipped, the tap would fall through to the full-screen control and jumps would be 1.
    above.setInteractable(false);
    tap(150, 150);
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(buys, 0);
    // A press made directly from code is refused as well, not only one that comes from the
    // pointer.
    EXPECT_FALSE(above.press());
    frame();
    EXPECT_EQ(above.targetGraphic->tint(), above.colors.disabled);
}

TEST_F(PointerClickTest, LabelsPassThePressToTheirButton) {
    int clicks = 0;
    Button& start = button("startButton", 500, 500, 300, 120);
    start.onClick.addListener([&clicks] { ++clicks; });
    // The label covers the whole button and lies above it, so the tap lands on the label first and
    // has to be passed up to the parent.
    GameObject& label = place("label", 500, 500, 300, 120, &start.gameObject());
    label.addComponent<Text>().setText("Start");
    GameObject& icon = place("icon", 520, 520, 50, 50, &start.gameObject());
    icon.addComponent<Image>();  // an image inside the button also belongs to it
    // (600, 560) is on the label but beside the icon, which ends at x 570; (530, 530) is on the
    // icon too. Each must give one click.
    tap(600, 560);
    tap(530, 530);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerClickTest, PressOnNothingIsATap) {
    button("pauseButton", 100, 100, 200, 100);
    tap(1500, 900);
    EXPECT_TRUE(input.pointer().wentDown());
    EXPECT_TRUE(input.pointer().pressedOnNothing());
    frame();
    EXPECT_FALSE(input.pointer().pressedOnNothing());  // only for the frame of the press
    tap(150, 150);
    EXPECT_FALSE(input.pointer().pressedOnNothing());
    // A plain image (a panel's background) is not nothing either.
    place("panelBackground", 1000, 800, 900, 200).addComponent<Image>();
    // This is the very point that counted as nothing above; now the image, spanning x 1000 to 1900
    // and y 800 to 1000, lies under it.
    tap(1500, 900);
    EXPECT_FALSE(input.pointer().pressedOnNothing());
}

TEST_F(PointerClickTest, ReleaseElsewhereOrAcrossFramesDecides) {
    int clicks = 0;
    Button& ok = button("okButton", 100, 100, 200, 100);
    ok.onClick.addListener([&clicks] { ++clicks; });

    input.pointer().press({150, 150});
    frame();
    EXPECT_TRUE(ok.isPressed());
    frame();
    EXPECT_EQ(ok.targetGraphic->tint(), ok.colors.pressed);  // darkened while held
    // The release is 10 px away from the press but still within the button, which is what makes it
    // a click.
    input.pointer().release({160, 140});
    frame();
    EXPECT_EQ(clicks, 1);  // pressed in one frame, released two frames later, still on it

    // Press and release come without a frame between them, so one frame has to handle both: the
    // button must end up released and the count must stay at 1.
    input.pointer().press({150, 150});
    input.pointer().release({900, 900});  // slid off before letting go
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ok.isPressed());
}

TEST_F(PointerClickTest, OperationsWithOneBoundArgument) {
    std::vector<int> levels;
    Button& level3 = button("level3", 0, 0, 100, 100);
    const std::function<void(int)> setLevel = [&levels](int level) { levels.push_back(level); };
    level3.onClick.addListener(setLevel, 3);
    // The same function added twice makes two listeners, each with its own argument, called in the
    // order they were added. The id removes just this one, so the next tap adds a single 3.
    const UiEvent<>::ListenerId second = level3.onClick.addListener(setLevel, 4);
    tap(50, 50);
    EXPECT_EQ(levels, (std::vector<int>{3, 4}));
    level3.onClick.removeListener(second);
    tap(50, 50);
    EXPECT_EQ(levels, (std::vector<int>{3, 4, 3}));
}

TEST_F(PointerClickTest, AListenerThatThrowsDoesNotStopTheOthers) {
    const test_support::ExpectLoggedError expect("a listener failed: broken handler");
    log::Capture capture;
    log::setStderrEnabled(false);
    int clicks = 0;
    Button& ok = button("okButton", 0, 0, 100, 100);
    // The throwing listener goes first on purpose: in the other order the count would reach 1 even
    // if the exception ended the round.
    ok.onClick.addListener([] { throw std::runtime_error("broken handler"); });
    ok.onClick.addListener([&clicks] { ++clicks; });
    tap(50, 50);
    // The switch is shared by the whole program, so it is set back before the checks.
    log::setStderrEnabled(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(capture.contains("broken handler"));
}

TEST_F(PointerClickTest, SliderFollowsThePointerFromThePress) {
    GameObject& object = place("musicSlider", 100, 500, 400, 40);
    object.addComponent<Image>();
    Slider& slider = object.addComponent<Slider>();
    std::vector<float> values;
    slider.onValueChanged.addListener([&values](float v) { values.push_back(v); });
    // The slider spans x 100 to 500, so a press at 200 gives (200 - 100) / 400 = 0.25, and the
    // move to 400 gives 0.75.
    input.pointer().press({200, 520});
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    input.pointer().moveTo({400, 520});  // no drag threshold for a slider
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // 900 is past the right end, so the value is held at 1.
    input.pointer().moveTo({900, 520});
    input.pointer().release({900, 520});
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    slider.setValue(1.0f);  // the same value: no event
    // -3 is held at 0 and sends one event, the fourth; the repeated 1 before it sent none.
    slider.setValue(-3.0f);
    EXPECT_EQ(values.back(), 0.0f);
    EXPECT_EQ(values.size(), 4U);
}

TEST_F(PointerClickTest, StripDraggedUnderAButtonScrollsAndCancelsTheClick) {
    // A hub strip: a view of 400 px over content of 1200 px, with a scroll bar.
    GameObject& view = place("worldStrip", 0, 0, 400, 300);
    view.addComponent<Image>();
    ScrollView& strip = view.addComponent<ScrollView>();
    // The content can travel 1200 - 400 = 800 px. A drag of 200 px to the left therefore gives 200
    // / 800 = 0.25 on the bar and puts the content at x -200.
    GameObject& content = place("content", 0, 0, 1200, 300, &view);
    strip.content = content.getComponent<RectTransform>();
    GameObject& barObject = place("scrollbar", 0, 320, 400, 30);
    barObject.addComponent<Image>();
    Scrollbar& bar = barObject.addComponent<Scrollbar>();
    strip.horizontalScrollbar = &bar;
    int clicks = 0;
    // The item fills the visible part of the strip, so the drag begins on a button and its click
    // has to be given up.
    Button& item = button("world0", 0, 0, 400, 300, &content);
    item.onClick.addListener([&clicks] { ++clicks; });
    frame();

    input.pointer().press({300, 100});
    frame();
    input.pointer().moveTo({100, 100});  // 200 px of the 800 px travel to the left
    frame();
    input.pointer().release({100, 100});
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(bar.value(), 0.25f, 1e-4f);
    EXPECT_NEAR(screenRectOf(content).x, -200.0f, 1e-3f);

    // The link works both ways: the drag moved the bar, and here the bar moves the content. The
    // position is read without a frame between, so it has to follow at once.
    bar.setValue(1.0f);  // the selectors snap the strip through its bar
    EXPECT_NEAR(screenRectOf(content).x, -800.0f, 1e-3f);
    bar.setValue(0.0f);
    EXPECT_NEAR(screenRectOf(item.gameObject()).x, 0.0f, 1e-3f);
    tap(200, 100);  // a short press on an item is still a click
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerClickTest, ScrollbarHandleIsDraggedWithItsGrip) {
    GameObject& barObject = place("scrollbar", 0, 0, 1000, 40);
    barObject.addComponent<Image>();
    Scrollbar& bar = barObject.addComponent<Scrollbar>();
    GameObject& handle = place("handle", 0, 0, 0, 40, &barObject);
    handle.addComponent<Image>();
    RectTransform* handleRect = handle.getComponent<RectTransform>();
    ASSERT_NE(handleRect, nullptr);
    // With no size or offset of its own the handle is exactly the span between its anchors: 0.2 of
    // 1000 px, so 200 px wide with 800 px left to travel.
    handleRect->sizeDelta = {};
    handleRect->anchorMin = {0.0f, 0.0f};
    handleRect->anchorMax = {0.2f, 1.0f};
    handleRect->anchoredPosition = {};
    handleRect->pivot = {0.5f, 0.5f};
    bar.handleRect = handleRect;
    bar.setSize(0.2f);
    frame();
    input.pointer().press({50, 20});  // on the handle, 50 px from its left edge
    frame();
    // Pressing the handle off its middle (50 px, where the middle is at 100) must not move it; the
    // grip point is kept for the drag.
    EXPECT_EQ(bar.value(), 0.0f);
    input.pointer().moveTo({450, 20});  // 400 of the 800 px the handle can travel
    input.pointer().release({450, 20});
    frame();
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
    EXPECT_NEAR(screenRectOf(handle).x, 400.0f, 1e-3f);
    // The handle now spans x 400 to 600. Its middle at 990 would put the left edge at 890, beyond
    // the 800 px of travel, so the value is held at 1.
    tap(990, 20);  // beside the handle: its middle jumps there
    EXPECT_EQ(bar.value(), 1.0f);
}

}  // namespace
}  // namespace platform::ui
