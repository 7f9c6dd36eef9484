// A vertical list that scrolls inside its window: dragged, turned by the
// wheel, and clipped, so rows outside the window are neither drawn nor pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "ui_test_support.h"

namespace platform::ui {
namespace {

// A window of 400 x 300 at the screen's top left over 20 rows of 50 px.
class ScrollListTest : public ui_test::UiFixture {
protected:
    ScrollListTest() {
        GameObject& window = place("rowWindow", 0, 0, 400, 300);
        window.addComponent<Image>();
        view = &window.addComponent<ScrollView>();
        view->axis = ScrollView::Axis::vertical;
        view->clipContent = true;
        GameObject& list = place("rowList", 0, 0, 400, 1000, &window);
        view->content = list.getComponent<RectTransform>();
        for (int i = 0; i < 20; ++i) {
            Button& row = button("row" + std::to_string(i), 0, 50.0f * static_cast<float>(i), 400, 50, &list);
            row.onClick.addListener([this, i] { clicked.push_back(i); });
        }
        frame();
    }

    float listTop() const { return screenRectOf(view->content->gameObject()).y; }

    ScrollView* view = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollListTest, DraggingUpShowsLaterRowsAndClicksNone) {
    EXPECT_FLOAT_EQ(view->travel(), 700.0f);
    input.pointer().press({200, 280});
    frame();
    input.pointer().moveTo({200, 130});
    frame();
    input.pointer().release({200, 130});
    frame();
    EXPECT_TRUE(clicked.empty());
    EXPECT_NEAR(listTop(), -150.0f, 1e-3f);
    EXPECT_NEAR(view->normalizedPosition(), 150.0f / 700.0f, 1e-5f);
    // A drag past the end stops at the last row.
    input.pointer().press({200, 290});
    frame();
    input.pointer().moveTo({200, -2000});
    frame();
    input.pointer().release({200, -2000});
    frame();
    EXPECT_NEAR(listTop(), -700.0f, 1e-3f);
    tap(200, 10);  // the window's top row is now the fifteenth
    EXPECT_EQ(clicked, std::vector<int>{14});
}

TEST_F(ScrollListTest, TheWheelTurnsTheListUnderThePointerOnly) {
    input.pointer().moveTo({200, 150});
    frame();
    ui.turnWheel(-2.0f);  // towards the player: later rows
    frame();
    EXPECT_NEAR(listTop(), -2.0f * view->wheelStep, 1e-3f);
    ui.turnWheel(1.0f);
    frame();
    EXPECT_NEAR(listTop(), -view->wheelStep, 1e-3f);
    input.pointer().moveTo({1000, 700});  // beside the list
    frame();
    ui.turnWheel(-3.0f);
    frame();
    EXPECT_NEAR(listTop(), -view->wheelStep, 1e-3f);
}

TEST_F(ScrollListTest, RowsOutsideTheWindowAreNeitherDrawnNorPressed) {
    std::vector<std::string> drawn;
    for (const UiSystem::Drawn& item : ui.collectGraphics()) {
        const std::string& name = item.graphic->gameObject().name();
        if (name.starts_with("row") && name != "rowWindow") {
            drawn.push_back(name);
            ASSERT_TRUE(item.clip.has_value());
            EXPECT_EQ(*item.clip, (render::ScreenRect{0, 0, 400, 300}));
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"row0", "row1", "row2", "row3", "row4", "row5"}));
    // Row 7 lies at y 350 to 400, below the window: a press there reaches nothing of the list.
    tap(200, 375);
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(input.pointer().pressedOnNothing());
}

}  // namespace
}  // namespace platform::ui
