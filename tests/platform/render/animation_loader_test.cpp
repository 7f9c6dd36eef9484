#include "platform/core/log.h"
#include "platform/render/animation_library.h"
#include "platform/render/animation_loader.h"
#include "platform/resources/resources.h"
#include "render_test_support.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using platform::render::AnimationLibrary;
using platform::render::AnimationTransition;
using platform::render::parseAnimationController;
using platform::render::Sprite;
using platform::render::SpriteLibrary;
using platform::render::SpriteRef;

namespace {

// Frames named "ok*.svg" exist; anything else does not.
SpriteRef fakeSprite(std::string_view path) {
    // Every accepted path gets the same sprite, made once. Tests here can count frames but can't
    // tell one from another.
    static const SpriteRef sprite = Sprite::fromSvg(
        "frame", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>");
    return path.starts_with("ok") ? sprite : nullptr;
}

// Returns the parser's message for text that must be refused. It uses EXPECT because ASSERT can't
// be used in a function that returns a value, so the test carries on even if the text was
// accepted.
std::string errorOf(const std::string& text) {
    const auto result = parseAnimationController("Animation/test", text, fakeSprite);
    EXPECT_FALSE(result.controller) << text;
    return result.error;
}

}  // namespace

TEST(AnimationLoader, ReadsACompleteController) {
    const std::string text = R"({
      "version": 1,
      "parameters": {"isJump": false, "isDead": true},
      "entry": "jump",
      "states": [
        {"name": "run", "frames": ["ok0.svg", "ok1.svg"], "frameRate": 8},
        {"name": "jump", "frames": ["ok2.svg"], "loop": false, "speed": 0.5},
        {"name": "pulse", "scale": [{"time": 0, "scale": [1, 1]}, {"time": 0.5, "scale": [2, 3]}]}
      ],
      "transitions": [
        {"from": "run", "to": "jump", "when": {"isJump": true}},
        {"from": "*", "to": "pulse", "when": {"isDead": true}, "atEnd": true}
      ]
    })";
    const auto result = parseAnimationController("Animation/test", text, fakeSprite);
    ASSERT_TRUE(result.controller) << result.error;
    const auto& c = *result.controller;
    EXPECT_EQ(c.name, "Animation/test");
    ASSERT_EQ(c.parameters.size(), 2u);
    // States are referred to by index. "jump" is the second of the three, and it was chosen as the
    // entry so that a parser ignoring the field and starting at state 0 would fail here.
    EXPECT_EQ(c.entryState, 1u);
    ASSERT_EQ(c.states.size(), 3u);
    EXPECT_EQ(c.states[0].frames.size(), 2u);
    EXPECT_FLOAT_EQ(c.states[0].frameRate, 8.0f);
    // "run" doesn't mention looping, so this checks the default; "jump" below switches it off.
    EXPECT_TRUE(c.states[0].loop);
    EXPECT_FALSE(c.states[1].loop);
    EXPECT_FLOAT_EQ(c.states[1].speed, 0.5f);
    EXPECT_EQ(c.states[2].scaleKeys.size(), 2u);
    ASSERT_EQ(c.transitions.size(), 2u);
    EXPECT_EQ(c.transitions[0].from, 0u);
    // The "*" source has no index and is stored as the special value anyState.
    EXPECT_EQ(c.transitions[1].from, AnimationTransition::anyState);
    EXPECT_TRUE(c.transitions[1].atEnd);
    ASSERT_EQ(c.transitions[1].conditions.size(), 1u);
    // A condition holds an index into the parameter list. Following it to the name keeps the test
    // independent of the order in which the parameters are stored.
    EXPECT_EQ(c.parameters[c.transitions[1].conditions[0].parameter].name, "isDead");
}

// Each text breaks one rule, and the message has to say which one and where. When adding a case,
// keep the rest of the text valid, or another rule may be reported first.
TEST(AnimationLoader, NamesTheMistakeAndItsPlace) {
    struct Case {
        const char* text;
        // Only a part of the message; the wording around it is free to change.
        const char* expected;
    };
    // Positions count from 0, so the second frame is reported as "frame 1". A state is named once
    // its name is known and numbered otherwise, as in "state 0". "frameRate" is demanded for two
    // frames but not for one, so the many cases with a single frame can leave it out.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "one JSON object"},
        {R"({"states": [{"name": "a", "frames": ["ok.svg"]}]})", "\"version\" is missing"},
        {R"({"version": 2, "states": []})", "\"version\" must be 1"},
        {R"({"version": 1})", "\"states\" is missing"},
        {R"({"version": 1, "states": []})", "at least one state"},
        {R"({"version": 1, "states": [{"frames": ["ok.svg"]}]})", "state 0: \"name\" is missing"},
        {R"({"version": 1, "states": [{"name": "a"}]})", "state \"a\": has neither frames nor a scale curve"},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg", "ok2.svg"]}]})", "\"frameRate\" is missing"},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"], "frameRate": 0}]})", "\"frameRate\" must be"},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"], "frameRate": -3}]})", "\"frameRate\" must be"},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg", "gone.svg"], "frameRate": 5}]})",
         "state \"a\": frame 1: sprite \"gone.svg\" cannot be loaded"},
        {R"({"version": 1, "states": [{"name": "a", "frames": [3]}]})", "frame 0: must be a sprite path"},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"], "loop": "yes"}]})", "\"loop\" must be true or false"},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"], "colour": 1}]})", "unknown field \"colour\""},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"]}, {"name": "a", "frames": ["ok.svg"]}]})",
         "two states are named \"a\""},
        {R"({"version": 1, "states": [{"name": "a", "scale": [{"time": 0.5, "scale": [1, 1]}, {"time": 0.2, "scale": [1, 1]}]}]})",
         "times must increase"},
        {R"({"version": 1, "states": [{"name": "a", "scale": [{"time": 0, "scale": [1]}]}]})", "\"scale\" must be [x, y]"},
        {R"({"version": 1, "entry": "b", "states": [{"name": "a", "frames": ["ok.svg"]}]})", "\"entry\" names no state: \"b\""},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"]}], "transitions": [{"from": "a", "to": "z", "atEnd": true}]})",
         "transition 0: \"to\" names no state: \"z\""},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"]}], "transitions": [{"from": "a", "to": "a", "when": {"isJump": true}}]})",
         "undeclared parameter \"isJump\""},
        {R"({"version": 1, "states": [{"name": "a", "frames": ["ok.svg"]}], "transitions": [{"from": "a", "to": "a"}]})",
         "would fire every frame"},
        {R"({"version": 1, "parameters": {"isJump": 1}, "states": [{"name": "a", "frames": ["ok.svg"]}]})",
         "parameter \"isJump\": its default must be true or false"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.text);
        // The message must also carry the name of the controller, so that it can be traced to its
        // source without further context.
        EXPECT_NE(error.find("Animation/test"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.text << "\n got: " << error;
    }
}

TEST(AnimationLoader, RefusesAnOversizedFile) {
    // Two mebibytes of spaces aren't valid JSON either, so getting "too large" shows that the size
    // is what gets reported. The exact limit isn't pinned down here.
    const std::string huge(2 * 1024 * 1024, ' ');
    EXPECT_NE(errorOf(huge).find("too large"), std::string::npos);
}

TEST(AnimationLibrary, LoadsTheSampleControllersByResourcePath) {
    platform::Resources resources(render_test::assetsDir());
    // The prefix is swapped for the folder and the extension is added: "Animation/sample_walker"
    // is read from animation/sample_walker.json below the assets folder.
    resources.mapFolder("Animation/", "animation", ".json");
    SpriteLibrary sprites(render_test::spritesDir());
    AnimationLibrary library(resources, sprites);

    const auto walker = library.get("Animation/sample_walker");
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->states.size(), 2u);
    EXPECT_EQ(walker->states[0].frames.size(), 3u);
    EXPECT_EQ(library.get("Animation/sample_walker"), walker) << "read once, shared";

    const auto pulse = library.get("Animation/sample_pulse");
    ASSERT_TRUE(pulse);
    // This controller is driven by its scale curve alone, so having no frames is correct and must
    // not be taken for a failed load.
    EXPECT_TRUE(pulse->states[0].frames.empty());
    EXPECT_EQ(pulse->states[0].scaleKeys.size(), 3u);
}

TEST(AnimationLibrary, AMissingOrBrokenControllerIsNothingAndReportedOnce) {
    const test_support::ExpectLoggedError expect("animation controller refused");
    // Keeps the expected errors off the console. The last line switches the output back on, so use
    // only EXPECT in this test: a failing ASSERT would return early and leave it off.
    platform::log::setStderrEnabled(false);
    const std::filesystem::path dir = render_test::outputDir() / "animation_library";
    std::filesystem::create_directories(dir / "animation");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library reads it. Its JSON is well formed; the fault is a state with nothing to show.
    std::ofstream(dir / "animation" / "broken.json") << R"({"version": 1, "states": [{"name": "a"}]})";
    platform::Resources resources(dir);
    resources.mapFolder("Animation/", "animation", ".json");
    SpriteLibrary sprites(render_test::spritesDir());
    AnimationLibrary library(resources, sprites);

    // Has to exist before the first get, since the refusal is logged then and not repeated.
    platform::log::Capture capture;
    // Both the broken and the missing controller are asked for twice: the result must be nothing
    // each time, while the count below checks that the second call adds no line for the broken
    // one.
    EXPECT_FALSE(library.get("Animation/broken"));
    EXPECT_FALSE(library.get("Animation/broken"));
    EXPECT_FALSE(library.get("Animation/none"));
    EXPECT_FALSE(library.get("Animation/none"));
    EXPECT_FALSE(library.get("Animation/../../etc/passwd"));
    EXPECT_TRUE(capture.contains("Animation/broken: state \"a\": has neither frames nor a scale curve"));
    // Counts the lines because contains() would be just as satisfied with two reports as with one.
    int brokenLines = 0;
    for (const std::string& line : capture.lines()) {
        if (line.find("Animation/broken") != std::string::npos) ++brokenLines;
    }
    EXPECT_EQ(brokenLines, 1);
    platform::log::setStderrEnabled(true);
}
