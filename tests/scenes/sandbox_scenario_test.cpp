// The sandbox played through the real runner's console: physics, the pick-up
// with its sound, the widgets, the backdrop and the animation, as a script or a
// player sees them.

#include "sandbox_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using scenes_test::SandboxConsole;

float x(const json& object) { return object["position"][0].get<float>(); }
float y(const json& object) { return object["position"][1].get<float>(); }

bool playing(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

TEST(SandboxScenario, TheCrateFallsOntoTheMovingPlankAndRidesIt) {
    SandboxConsole sandbox;
    auto objects = sandbox.dump();
    const float startY = y(objects["crate"]);
    EXPECT_GT(startY, 3.0f);

    // Half a second in, it is on the way down, faster and faster.
    sandbox.frames(15);
    const float quarter = y(sandbox.dump()["crate"]);
    sandbox.frames(15);
    const float half = y(sandbox.dump()["crate"]);
    EXPECT_LT(half, quarter);
    EXPECT_GT(startY - quarter, 0.0f);
    EXPECT_GT(quarter - half, startY - quarter);

    // Landed: resting on the plank's top (plank centre -1.5, half its height 0.25,
    // half the crate 0.45), and carried along with it.
    sandbox.frames(40);
    objects = sandbox.dump();
    const float restY = y(objects["crate"]);
    EXPECT_NEAR(restY, y(objects["movingGround"]) + 0.25f + 0.45f, 0.05f);
    // Two to three seconds in, the plank swings back through the middle.
    sandbox.frames(50);
    objects = sandbox.dump();
    const float crateBefore = x(objects["crate"]);
    const float plankBefore = x(objects["movingGround"]);
    sandbox.frames(60);
    objects = sandbox.dump();
    const float plankMoved = x(objects["movingGround"]) - plankBefore;
    EXPECT_GT(std::abs(plankMoved), 1.0f) << "the ground moves";
    EXPECT_NEAR(x(objects["crate"]) - crateBefore, plankMoved, 0.05f) << "the crate rides it without slipping";
    EXPECT_NEAR(y(objects["crate"]), restY, 0.02f);
    EXPECT_EQ(sandbox.quit(), 0);
}

TEST(SandboxScenario, TheCrateCollectsTheJewelWithASoundAndANewOneComes) {
    SandboxConsole sandbox;
    ASSERT_EQ(sandbox.dump().count("jewel"), 1u);
    // The plank swings left and carries the crate into the jewel within its swing.
    int collectedAt = -1;
    bool soundHeard = false;
    for (int frame = 5; frame <= 420 && collectedAt < 0; frame += 5) {
        sandbox.frames(5);
        const auto objects = sandbox.dump();
        if (objects.count("jewel") == 0) {
            collectedAt = frame;
            soundHeard = playing(sandbox.sounds(), "jewel");
            EXPECT_EQ(objects.at("pickupSound")["playing"], true);
            EXPECT_LT(std::abs(x(objects.at("crate")) - (-2.4f)), 0.9f) << "it went where the crate touched it";
        }
    }
    ASSERT_GT(collectedAt, 90) << "the jewel waits for the crate";
    EXPECT_TRUE(soundHeard) << "the pick-up sound plays as the jewel goes";

    // A new jewel stands in its place three seconds later, and not before.
    sandbox.frames(170);
    EXPECT_EQ(sandbox.dump().count("jewel"), 0u);
    EXPECT_FALSE(playing(sandbox.sounds(), "jewel")) << "the sound has ended";
    sandbox.frames(20);
    const auto objects = sandbox.dump();
    ASSERT_EQ(objects.count("jewel"), 1u);
    EXPECT_FLOAT_EQ(x(objects.at("jewel")), -2.4f);
    EXPECT_EQ(sandbox.quit(), 0);
}

TEST(SandboxScenario, TheButtonCountsClicksWithAClickSound) {
    SandboxConsole sandbox;
    sandbox.frames(1);
    EXPECT_EQ(sandbox.dump()["clickCounter"]["text"], "Clicks: 0");

    EXPECT_EQ(sandbox.ask("click clickButton")["clicked"], "clickButton");
    auto objects = sandbox.dump();
    EXPECT_EQ(objects["clickCounter"]["text"], "Clicks: 1");
    EXPECT_TRUE(playing(sandbox.sounds(), "click"));

    // A finger on the button: pressed and released over it in one frame.
    const json rect = objects["clickButton"]["rect"];
    const float cx = rect[0].get<float>() + rect[2].get<float>() / 2.0f;
    const float cy = rect[1].get<float>() + rect[3].get<float>() / 2.0f;
    sandbox.ask("pointer down " + std::to_string(cx) + " " + std::to_string(cy));
    sandbox.ask("pointer up " + std::to_string(cx) + " " + std::to_string(cy));
    sandbox.frames(1);
    EXPECT_EQ(sandbox.dump()["clickCounter"]["text"], "Clicks: 2");

    // Pressed on the button but released beside it: no click.
    sandbox.ask("pointer down " + std::to_string(cx) + " " + std::to_string(cy));
    sandbox.ask("pointer up 960 800");
    sandbox.frames(1);
    EXPECT_EQ(sandbox.dump()["clickCounter"]["text"], "Clicks: 2");
    EXPECT_EQ(sandbox.quit(), 0);
}

TEST(SandboxScenario, TheNameFieldGreetsAndTheDropdownShowsTheChosenFlag) {
    SandboxConsole sandbox;
    auto objects = sandbox.dump();
    EXPECT_EQ(objects["greeting"]["text"], "Type a name above");
    EXPECT_EQ(objects["flagDropdown"]["dropdown"]["text"], "United Kingdom");
    EXPECT_EQ(objects["flagDropdown"]["dropdown"]["options"], 8);

    EXPECT_EQ(sandbox.ask("type nameField Ada Lovelace")["text"], "Ada Lovelace");
    EXPECT_EQ(sandbox.dump()["greeting"]["text"], "Hello, Ada Lovelace!");
    sandbox.ask("type nameField");
    EXPECT_EQ(sandbox.dump()["greeting"]["text"], "Type a name above");

    const json chosen = sandbox.ask("select flagDropdown 4");
    EXPECT_EQ(chosen["value"], 4);
    EXPECT_EQ(chosen["text"], "Germany");
    sandbox.frames(1);
    objects = sandbox.dump();
    EXPECT_EQ(objects["flagDropdown"]["dropdown"]["value"], 4);
    // The caption's picture is the flag of the chosen country.
    bool flagShown = false;
    const json dump = sandbox.ask("dump");
    for (const json& object : dump["objects"]) {
        if (object["name"] == "flag" && object.value("parent", "") == "flagDropdown") {
            EXPECT_EQ(object["sprite"], "flags/de");
            flagShown = true;
        }
    }
    EXPECT_TRUE(flagShown);
    EXPECT_NE(sandbox.ask("select flagDropdown 8").value("error", ""), "") << "there are eight countries";
    EXPECT_EQ(sandbox.quit(), 0);
}

TEST(SandboxScenario, TheBackdropSlidesAndTheFoxRuns) {
    SandboxConsole sandbox;
    sandbox.frames(1);
    auto objects = sandbox.dump();
    const float offsetBefore = objects["backdrop"]["textureOffset"][0].get<float>();
    const std::string spriteBefore = objects["fox"]["sprite"];
    EXPECT_EQ(objects["fox"]["controller"], "Animation/2");
    sandbox.frames(60);
    objects = sandbox.dump();
    // 0.02 picture widths a second.
    EXPECT_NEAR(objects["backdrop"]["textureOffset"][0].get<float>() - offsetBefore, 0.02f, 0.002f);
    std::set<std::string> frames = {spriteBefore};
    for (int i = 0; i < 6; ++i) {
        sandbox.frames(2);
        frames.insert(sandbox.dump()["fox"]["sprite"].get<std::string>());
    }
    EXPECT_GE(frames.size(), 3u) << "the run's frames follow one another";
    for (const std::string& frame : frames) EXPECT_EQ(frame.rfind("characters/fox/run_", 0), 0u) << frame;
    EXPECT_EQ(sandbox.quit(), 0);
}

}  // namespace
