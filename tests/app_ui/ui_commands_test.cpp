// The console's pointer and widget commands against a small scene of widgets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/console/command_registry.h"
#include "app/console/command_sets.h"
#include "app/console/console.h"
#include "app/console/console_context.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/assembly/engine_assembly.h"

namespace {

using json = nlohmann::json;
using platform::GameObject;
namespace ui = platform::ui;

// Sends command lines to the console of a real engine that holds one empty scene, a canvas and the
// widgets each test adds. Click, type and select have done their work by the time the reply comes
// back. Wheel, tap and pointer commands act on the input, so the tests run "frames" after them
// before they look at the widgets.
class UiCommandsTest : public ::testing::Test {
protected:
    // The scene has to be loaded before the canvas is made, because activeScene() is dereferenced
    // right after the load and every widget hangs below that canvas.
    UiCommandsTest() {
        engine.scenes().add("main", [](platform::Scene&) {});
        engine.scenes().load("main");
        platform::Scene& scene = *engine.activeScene();
        canvas = &scene.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        app::console::addAllCommands(registry);
    }

    // Takes the rectangle from the canvas's top left corner with y growing downwards, like the
    // pointer commands; y is negated because the layout's y grows upwards. A widget placed at 100,
    // 100 with size 200 x 100 gets position (100, -100) and covers x 100 to 300 and y 100 to 200.
    GameObject& place(const std::string& name, float x, float y, float w, float h) {
        GameObject& object = engine.activeScene()->createObject(name, *canvas);
        object.addComponent<ui::RectTransform>().place({0.0f, 1.0f}, {x, -y}, {w, h}, {0.0f, 1.0f});
        object.addComponent<ui::Image>();
        return object;
    }
    ui::Button& button(const std::string& name, float x, float y, float w, float h) {
        return place(name, x, y, w, h).addComponent<ui::Button>();
    }

    // A line without a reply fails the test here but still returns a JSON null, so the caller does
    // not read an empty optional. A reply that is not JSON makes the parse throw, which gtest
    // reports as a failure.
    json ask(std::string_view line) {
        const auto reply = console.answer(line);
        EXPECT_TRUE(reply.has_value()) << line;
        return json::parse(reply.value_or("null"));
    }

    // The engine with its modules and no files of the game; the store in memory.
    platform::assembly::EngineAssembly assembly{{.seed = 5, .assets = "/nonexistent/runner-ui-command-tests"}};
    // Members are initialised in declaration order, so the assembly has to stay above these
    // references and they above the context built from them.
    platform::Engine& engine = assembly.engine();
    platform::input::InputModule& input = assembly.input();
    ui::UiSystem& uiSystem = assembly.ui();
    platform::PrefsStore* store = &assembly.store();
    GameObject* canvas = nullptr;
    app::console::CommandRegistry registry;
    // The callback is how "frames N" runs the engine: it finishes all N frames before it returns,
    // so a test can check the result right after asking.
    app::console::ConsoleContext context{engine, *store, input.keys(), input.pointer(), [this](std::uint64_t count) {
                                             for (std::uint64_t i = 0; i < count; ++i) engine.runFrame();
                                             return count;
                                         }};
    // The registry is still empty at this point and is filled in the constructor's body, so the
    // console depends on seeing commands added after it was built.
    app::console::Console console{registry, context};
};

TEST_F(UiCommandsTest, ClickRunsTheButtonOfTheNamedObject) {
    int plays = 0;
    ui::Button& play = button("playButton", 100, 100, 200, 100);
    play.onClick.addListener([&plays] { ++plays; });
    EXPECT_EQ(ask("click playButton"), json({{"ok", true}, {"clicked", "playButton"}}));
    EXPECT_EQ(plays, 1);

    EXPECT_EQ(ask("click nobody")["error"], "no active object named \"nobody\"");
    // The object exists and is active but carries only an image, so the lookup succeeds and the
    // missing button is what gets reported.
    place("panel", 0, 0, 10, 10);
    EXPECT_EQ(ask("click panel")["error"], "\"panel\" has no button");
    play.setInteractable(false);
    EXPECT_EQ(ask("click playButton")["error"], "the button \"playButton\" is not interactable");
    // The button is still not interactable here, yet the reply says there is no such object: the
    // search for an active object comes before the checks on its button.
    play.gameObject().setActive(false);
    EXPECT_EQ(ask("click playButton")["error"], "no active object named \"playButton\"");
    // Still the one click from the start, so none of the refused commands reached the listener.
    EXPECT_EQ(plays, 1);
}

TEST_F(UiCommandsTest, TypeGoesThroughTheChangeEvents) {
    GameObject& object = place("usernameTxt", 0, 0, 400, 60);
    ui::InputField& field = object.addComponent<ui::InputField>();
    std::vector<std::string> seen;
    // Changing the text inside the listener raises the event again. The second call gets
    // "foxhunter", has no spaces left to remove and sets the same text, which raises nothing
    // further; that ends the recursion after two entries.
    field.onValueChanged.addListener([&](const std::string& text) {
        seen.push_back(text);
        std::string next = text;
        std::erase(next, ' ');
        field.setText(next);
    });
    // Only the first space after the field's name separates it from the text, so the field first
    // receives " fox  hunter" with its other spaces kept. The reply carries the text as the
    // listener left it.
    EXPECT_EQ(ask("type usernameTxt  fox  hunter"), json({{"ok", true}, {"field", "usernameTxt"}, {"text", "foxhunter"}}));
    EXPECT_EQ(seen, (std::vector<std::string>{" fox  hunter", "foxhunter"}));

    GameObject& secret = place("userpassTxt", 0, 100, 400, 60);
    ui::InputField& password = secret.addComponent<ui::InputField>();
    password.contentType = ui::InputField::ContentType::password;
    // For a password field the reply gives the length in place of the text: "hunter22" is reported
    // as 8.
    const json answer = ask("type userpassTxt hunter22");
    EXPECT_EQ(answer["length"], 8);
    EXPECT_EQ(answer.dump().find("hunter22"), std::string::npos);  // never echoed
    EXPECT_EQ(password.text(), "hunter22");
    EXPECT_EQ(ask("type Canvas abc")["error"], "\"Canvas\" has no input field");
}

TEST_F(UiCommandsTest, SelectSetsTheDropdownValue) {
    GameObject& object = place("languageDropdown", 0, 0, 400, 60);
    ui::Dropdown& dropdown = object.addComponent<ui::Dropdown>();
    // The last label is not ASCII, so its bytes must also come through the JSON reply unchanged.
    dropdown.addOptions({{"English", nullptr}, {"Deutsch", nullptr}, {"\xD1\x80\xD1\x83\xD1\x81", nullptr}});
    std::vector<int> values;
    dropdown.onValueChanged.addListener([&values](int v) { values.push_back(v); });
    EXPECT_EQ(ask("select languageDropdown 2"),
              json({{"ok", true}, {"dropdown", "languageDropdown"}, {"value", 2}, {"text", "\xD1\x80\xD1\x83\xD1\x81"}}));
    EXPECT_EQ(values, (std::vector<int>{2}));
    // Three options make 0 to 2 the valid values. One past the end, a negative number and a word
    // are each refused, and the count below shows that none of them raised the change event.
    EXPECT_TRUE(ask("select languageDropdown 3").contains("error"));
    EXPECT_TRUE(ask("select languageDropdown -1").contains("error"));
    EXPECT_TRUE(ask("select languageDropdown two").contains("error"));
    EXPECT_EQ(values.size(), 1U);
}

TEST_F(UiCommandsTest, WheelTurnsTheOpenListInTheNextFrame) {
    GameObject& object = place("countriesDropDown", 0, 0, 400, 60);
    ui::Dropdown& dropdown = object.addComponent<ui::Dropdown>();
    std::vector<ui::DropdownOption> options;
    for (int i = 0; i < 30; ++i) options.push_back({"country " + std::to_string(i), nullptr});
    dropdown.addOptions(std::move(options));
    // With 30 options and 6 rows shown there is room to scroll, so the steps below are not cut
    // short by the end of the list.
    dropdown.visibleItems = 6;
    dropdown.show();
    ASSERT_TRUE(dropdown.isExpanded());
    // A negative turn moves down the list: -4 takes the first shown item from 0 to 4, and the
    // later +1 brings it back to 3.
    EXPECT_EQ(ask("wheel -4"), json({{"ok", true}, {"wheel", -4.0}}));
    EXPECT_EQ(dropdown.firstShownItem(), 0);  // not before the next frame
    ask("frames 1");
    EXPECT_EQ(dropdown.firstShownItem(), 4);
    ask("wheel 1");
    ask("frames 1");
    EXPECT_EQ(dropdown.firstShownItem(), 3);
    // The command takes exactly one number; none, a word or two numbers are errors.
    EXPECT_TRUE(ask("wheel").contains("error"));
    EXPECT_TRUE(ask("wheel down").contains("error"));
    EXPECT_TRUE(ask("wheel 1 2").contains("error"));
}

TEST_F(UiCommandsTest, TapFindsTheJumpControlOrTheEmptyScreen) {
    int jumps = 0;
    int pauses = 0;
    ui::Button& jump = button("jumpControl", 0, 0, 1920, 1080);
    jump.onClick.addListener([&jumps] { ++jumps; });
    // Spans x 760 to 1160 and y 440 to 640, so the screen's centre at 960, 540 lies on it. A bare
    // "tap" therefore has to find a point of the jump control that this button does not cover.
    ui::Button& pause = button("pauseButton", 760, 440, 400, 200);  // covers the middle
    pause.onClick.addListener([&pauses] { ++pauses; });
    const json answer = ask("tap");
    EXPECT_EQ(answer["target"], "jumpControl");
    ask("frames 1");
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(pauses, 0);

    jump.gameObject().setActive(false);
    // The pause button is still active, so the tap must also keep clear of it. The count of 1
    // further down confirms that this tap did not pause.
    EXPECT_TRUE(ask("tap")["target"].is_null());  // the empty screen
    ask("frames 1");
    EXPECT_TRUE(input.pointer().pressedOnNothing());

    ask("tap 960 540");  // a given spot is tapped as it is
    ask("frames 1");
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(ask("tap 5").contains("error"));
}

TEST_F(UiCommandsTest, PointerDownAndUpAcrossFramesMakeAClick) {
    int clicks = 0;
    ui::Button& ok = button("okButton", 100, 100, 200, 100);
    ok.onClick.addListener([&clicks] { ++clicks; });
    EXPECT_EQ(ask("pointer down 150 150")["pointer"], "down");
    // Several frames pass between press and release to show that the press is held and not dropped
    // after one frame.
    ask("frames 3");
    EXPECT_TRUE(input.pointer().held());
    ask("pointer move 160 150");
    // Move and release arrive in the same frame. The release point 160, 150 is still inside the
    // button, so the press that began at 150, 150 counts as a click.
    ask("pointer up 160 150");
    ask("frames 1");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ask("pointer sideways 1 1").contains("error"));
    EXPECT_TRUE(ask("pointer down 1").contains("error"));
}

TEST_F(UiCommandsTest, DumpShowsTextsImagesAndValues) {
    GameObject& label = place("ScoreText2", 0, 0, 300, 60);
    label.addComponent<ui::Text>().setText("1250");
    GameObject& slider = place("volume", 0, 100, 300, 40);
    slider.addComponent<ui::Slider>().setValue(0.25f);
    GameObject& hidden = place("winningTxt", 0, 200, 300, 60);
    hidden.addComponent<ui::Text>().setText("secret banner");
    hidden.setActive(false);
    const json dump = ask("dump");
    // Both flags start false, so a widget that is absent from the dump fails the test just like
    // one with a wrong value.
    bool sawScore = false;
    bool sawSlider = false;
    for (const json& object : dump["objects"]) {
        if (object["name"] == "ScoreText2") sawScore = object["text"] == "1250";
        // 0.25 has an exact binary form, so the slider's float compares equal to the JSON number
        // without a tolerance.
        if (object["name"] == "volume") sawSlider = object["slider"] == 0.25;
        // An inactive object must be left out altogether, not listed with its text.
        EXPECT_NE(object["name"], "winningTxt");
    }
    EXPECT_TRUE(sawScore);
    EXPECT_TRUE(sawSlider);
}

}  // namespace
