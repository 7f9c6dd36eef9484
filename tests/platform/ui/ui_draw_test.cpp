// Drawing the UI: texts keep their picture while unchanged, layout follows the
// anchors, and row templates are copied into their container.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_texture.h"
#include "platform/ui/ui_template.h"
#include "support/logged_errors.h"
#include "ui_test_support.h"

namespace platform::ui {
namespace {

// Runs engine frames and draws the UI into a headless picture. The rectangles the tests expect are
// in units of the 1920 by 1080 reference screen, not in pixels of the 960 by 540 picture.
class UiDrawTest : public ui_test::UiFixture {
protected:
    UiDrawTest() : renderer(render::Renderer::createHeadless(960, 540)) {}
    ~UiDrawTest() override {
        // The renderer is a member of this class and is destroyed before the base fixture, whose
        // engine holds the texts. Their textures must therefore go here, while the renderer still
        // exists. The check covers a renderer that could not be created.
        if (renderer) TextTexture::releaseAllOf(renderer->sdl());
    }

    void drawFrame() {
        // The engine's frame comes first, so drawing sees the state after that frame's updates.
        frame();
        renderer->beginFrame(Color::black());
        ui.draw(*renderer);
        renderer->endFrame();
    }

    Text& text(const std::string& name, const std::string& content, float x, float y) {
        // The alignment test counts on this box of 600 by 80.
        Text& t = place(name, x, y, 600, 80).addComponent<Text>();
        t.setText(content);
        return t;
    }

    std::unique_ptr<render::Renderer> renderer;
};

TEST_F(UiDrawTest, SteadyTextsAreShapedOnceAndChangesOnlyOnceEach) {
    ASSERT_NE(renderer, nullptr);
    Text& score = text("ScoreText", "1250", 0, 0);
    Text& hindi = text("hindiText", "\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB7\xE0\xA4\xBE", 0, 100);
    const std::uint64_t before = TextTexture::totalRenderCount();
    for (int i = 0; i < 30; ++i) drawFrame();
    // One rendering for each of the two texts, over thirty frames.
    EXPECT_EQ(TextTexture::totalRenderCount() - before, 2U);
    EXPECT_EQ(score.texture().renderCount(), 1U);

    score.setText("1251");
    for (int i = 0; i < 10; ++i) drawFrame();
    score.setColor(Color::fromBytes(255, 215, 0));
    // Setting the colour it already has must not cost another rendering.
    score.setColor(Color::fromBytes(255, 215, 0));
    for (int i = 0; i < 10; ++i) drawFrame();
    score.setFont("NotoSans-Bold");
    drawFrame();
    score.setFontSize(48);
    drawFrame();
    // One for the first picture, then one each for the new text, colour, font and size.
    EXPECT_EQ(score.texture().renderCount(), 5U);
    EXPECT_EQ(hindi.texture().renderCount(), 1U);

    // A pulse (scale animation) only stretches the kept picture.
    const float width = score.drawnRect().w;
    score.gameObject().transform().setLocalScale({1.5f, 1.5f, 1.0f});
    drawFrame();
    EXPECT_EQ(score.texture().renderCount(), 5U);
    EXPECT_NEAR(score.drawnRect().w, width * 1.5f, 0.01f);
}

TEST_F(UiDrawTest, HiddenTextsAreNotShaped) {
    Text& hidden = text("winningTxt", "New record!", 0, 0);
    hidden.gameObject().setActive(false);
    drawFrame();
    // A frame has been drawn, yet an inactive object's text was not rendered. The work is put off
    // until the first frame that shows it.
    EXPECT_EQ(hidden.texture().renderCount(), 0U);
    hidden.gameObject().setActive(true);
    drawFrame();
    EXPECT_EQ(hidden.texture().renderCount(), 1U);
}

TEST_F(UiDrawTest, AlignmentPlacesThePictureInsideTheRectangle) {
    Text& left = text("left", "Go", 100, 100);
    Text& right = text("right", "Go", 100, 300);
    right.alignment = TextAnchor::lowerRight;
    Text& middle = text("middle", "Go", 100, 500);
    middle.alignment = TextAnchor::middleCenter;
    drawFrame();
    // This text keeps the default alignment, so its picture starts at the top left corner of its
    // box.
    EXPECT_FLOAT_EQ(left.drawnRect().x, 100.0f);
    EXPECT_FLOAT_EQ(left.drawnRect().y, 100.0f);
    // The box runs from 100 to 700 across and from 300 to 380 down, and the picture ends at both
    // far edges.
    EXPECT_NEAR(right.drawnRect().right(), 700.0f, 0.01f);
    EXPECT_NEAR(right.drawnRect().bottom(), 380.0f, 0.01f);
    // The box's centre is 100 + 600 / 2 = 400 across and 500 + 80 / 2 = 540 down.
    EXPECT_NEAR(middle.drawnRect().x + middle.drawnRect().w / 2.0f, 400.0f, 0.01f);
    EXPECT_NEAR(middle.drawnRect().y + middle.drawnRect().h / 2.0f, 540.0f, 0.01f);
}

TEST_F(UiDrawTest, AnchorsPivotAndScaleOfTheLayout) {
    GameObject& panel = scene->createObject("highScoreBoard", *canvas);
    auto& panelRect = panel.addComponent<RectTransform>();
    panelRect.place({0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 600.0f});  // centred, 800 x 600
    // Centred on 1920 by 1080: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(screenRectOf(panel), (render::ScreenRect{560.0f, 240.0f, 800.0f, 600.0f}));

    GameObject& stretched = scene->createObject("background", panel);  // no RectTransform: fills
    EXPECT_EQ(screenRectOf(stretched), screenRectOf(panel));

    GameObject& row = scene->createObject("row", panel);
    auto& rowRect = row.addComponent<RectTransform>();
    // Anchors count upwards, so y = 1 is the parent's top edge, while screen rectangles count
    // downwards from the top.
    rowRect.anchorMin = {0.0f, 1.0f};
    rowRect.anchorMax = {1.0f, 1.0f};  // stretched across the top edge
    rowRect.pivot = {0.5f, 1.0f};
    // Added to the span between the anchors: across, 800 - 20 = 780. Down, the anchors coincide,
    // so the height is 50 itself.
    rowRect.sizeDelta = {-20.0f, 50.0f};
    rowRect.anchoredPosition = {0.0f, -50.0f * 3.0f};  // the fourth row
    // The pivot lies at the panel's middle, 960, so x = 960 - 780 / 2 = 570. The offset of -150
    // moves the top down to 240 + 150 = 390.
    EXPECT_EQ(screenRectOf(row), (render::ScreenRect{570.0f, 390.0f, 780.0f, 50.0f}));

    panel.transform().setLocalScale({0.5f, 0.5f, 1.0f});  // scales about the panel's pivot
    // The centre stays at 960, 540 and the size halves: 960 - 200 = 760 and 540 - 150 = 390.
    EXPECT_EQ(screenRectOf(panel), (render::ScreenRect{760.0f, 390.0f, 400.0f, 300.0f}));
    // The child takes over the parent's scale, for its offsets too: x = 760 + 10 / 2 = 765 and y =
    // 390 + 150 / 2 = 465.
    EXPECT_EQ(screenRectOf(row), (render::ScreenRect{765.0f, 465.0f, 390.0f, 25.0f}));
}

TEST_F(UiDrawTest, TemplatesAreCopiedIntoTheirContainerWithTheirOwnReferences) {
    // Expected: the stand-in is placed in its container before it is given its Template.
    const test_support::ExpectLoggedError expect("is not a row template");
    GameObject& container = place("highscoreEntryContainer", 0, 0, 800, 600);
    // The function builds new objects in whichever scene it is given, which is how each copy gets
    // a label of its own.
    const Prefab rowPrefab("highscoreEntryTemplate", [](Scene& s) -> GameObject& {
        GameObject& row = s.createObject("highscoreEntryTemplate");
        auto& rect = row.addComponent<RectTransform>();
        rect.place({0.5f, 1.0f}, {0.0f, 0.0f}, {800.0f, 50.0f}, {0.5f, 1.0f});
        GameObject& pos = s.createObject("posText", row);
        pos.addComponent<Text>().setText("1ST");
        return row;
    });
    Ref<GameObject> standIn = scene->instantiate(rowPrefab, container);
    ASSERT_TRUE(standIn);
    standIn->addComponent<Template>().prefab = rowPrefab;
    standIn->setActive(false);

    Ref<GameObject> first = copyTemplate(*standIn, container);
    Ref<GameObject> second = copyTemplate(*standIn, container);
    ASSERT_TRUE(first && second);
    RectTransform* secondRect = second->getComponent<RectTransform>();
    ASSERT_NE(secondRect, nullptr);
    // The row hangs from the container's top edge at y = 0, so an offset of -50 puts it at 50 on
    // the screen.
    secondRect->anchoredPosition = {0.0f, -50.0f};
    // Searches below the given row, so a label found this way belongs to that row. Gives null if
    // the child is missing.
    const auto labelOf = [](GameObject& row) -> Text* {
        Transform* pos = row.transform().find("posText");
        return pos != nullptr ? pos->gameObject().getComponent<Text>() : nullptr;
    };
    Text* firstLabel = labelOf(*first);
    Text* secondLabel = labelOf(*second);
    ASSERT_NE(firstLabel, nullptr);
    ASSERT_NE(secondLabel, nullptr);
    ASSERT_NE(firstLabel, secondLabel);  // each row has its own label
    secondLabel->setText("2ND");
    EXPECT_EQ(firstLabel->text(), "1ST");
    EXPECT_EQ(container.transform().childCount(), 3U);
    EXPECT_EQ(screenRectOf(*second).y, 50.0f);

    log::Capture capture;
    // Silenced just around the call that is meant to log. The check in between is not a fatal one,
    // so the output is switched on again even if it fails.
    log::setStderrEnabled(false);
    EXPECT_FALSE(copyTemplate(container, container));  // not a template
    log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("not a row template"));
}

TEST_F(UiDrawTest, WidgetsDescribeWhatTheyShow) {
    Text& label = text("ScoreText2", "300", 0, 0);
    nlohmann::json out = nlohmann::json::object();
    label.describe(out);
    EXPECT_EQ(out["text"], "300");
    Slider& slider = place("volume", 0, 200, 300, 30).addComponent<Slider>();
    slider.setValue(0.5f);
    out = nlohmann::json::object();
    slider.describe(out);
    // 0.5 is exact both as a float and as a double, so plain equality works.
    EXPECT_EQ(out["slider"], 0.5);
    out = nlohmann::json::object();
    slider.gameObject().getComponent<RectTransform>()->describe(out);
    EXPECT_EQ(out["rect"], nlohmann::json({0.0, 200.0, 300.0, 30.0}));  // where a script points
    Image& image = place("musicButton", 0, 300, 100, 100).addComponent<Image>();
    out = nlohmann::json::object();
    image.describe(out);
    // No sprite was set, and the description says so with a null instead of leaving the key out.
    EXPECT_TRUE(out["sprite"].is_null());
}

}  // namespace
}  // namespace platform::ui
