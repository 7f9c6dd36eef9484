// Every screen of a player's way through the game, on a 4:3 tablet, a 16:9
// screen, a 19.5:9 phone and a 64:27 monitor (and a phone with a notch and
// rounded corners): the screen is filled at the output's aspect and no control
// or text reaches outside the safe area, where a notch or a rounded corner
// could hide it.

#include "runner_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace run_scenarios {
namespace {

struct ScreenSize {
    const char* size;        // --size
    const char* safeArea;    // --safe-area, or nullptr for none
    float referenceWidth;    // the reference screen's width at that aspect (1080 tall)
    float insetLeft;         // the safe area's left and right insets, reference units
    float insetRight;
};

const ScreenSize sizes[] = {
    {"1024x768", nullptr, 1920.0f, 0.0f, 0.0f},  // 4:3 keeps 16:9 with bars above and below
    {"1280x720", nullptr, 1920.0f, 0.0f, 0.0f},
    {"2340x1080", nullptr, 2340.0f, 0.0f, 0.0f},
    {"2560x1080", nullptr, 2560.0f, 0.0f, 0.0f},
    // A phone with a notch at the left and a rounded corner at the right.
    {"2340x1080", "120,0,60,30", 2340.0f, 120.0f, 60.0f},
};

struct Screen {
    const char* name;
    std::function<void(RunnerSession&)> reach;
};

void died(RunnerSession& game, int diamonds) {
    game.labRun("bear@2", {{"jewelScore", diamonds}});
    game.seconds(6);
}

const Screen screens[] = {
    {"the title", [](RunnerSession& game) {
         game.command("load main");
         game.frames(5);
     }},
    {"a run", [](RunnerSession& game) {
         game.command("load mainJungle");
         game.frames(60);
     }},
    {"the pause panel", [](RunnerSession& game) {
         game.command("load mainJungle");
         game.frames(30);
         game.click("pauseButton");
         game.frames(3);
     }},
    {"the results", [](RunnerSession& game) { died(game, 7); }},
    {"the continue offer", [](RunnerSession& game) {
         died(game, 3);
         game.click("continueButton");
         game.frames(3);
     }},
};

// The title's scenery: its sky layers and its turf run past the screen's edges on
// purpose, so no screen shows where they end; its clouds drift off them and its
// crowns stand over the layers' trunks.
bool isScenery(std::string_view name) {
    for (const std::string_view prefix : {"farBackground", "nearBackground", "ground", "grass", "cloud", "crown"})
        if (name.starts_with(prefix)) return true;
    return false;
}

struct Rect {
    float x, y, w, h;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
};

Rect rectOf(const nlohmann::json& array) {
    return {array.at(0).get<float>(), array.at(1).get<float>(), array.at(2).get<float>(), array.at(3).get<float>()};
}

TEST(ScreenAspects, NoControlOrTextLeavesTheSafeArea) {
    constexpr float slack = 0.5f;  // rounding of the layout
    for (const ScreenSize& size : sizes) {
        for (const Screen& screen : screens) {
            const std::string where = std::string(screen.name) + " at " + size.size +
                                      (size.safeArea != nullptr ? std::string(" inset ") + size.safeArea : "");
            std::vector<std::string> arguments{"--size", size.size};
            if (size.safeArea != nullptr) {
                arguments.push_back("--safe-area");
                arguments.push_back(size.safeArea);
            }
            RunnerSession game(arguments);
            screen.reach(game);
            const Dump dump = game.dump();
            const nlohmann::json& layout = dump.raw().at("screen");
            ASSERT_NEAR(layout.at("width").get<float>(), size.referenceWidth, 0.5f) << where;
            const Rect safe = rectOf(layout.at("safeArea"));
            ASSERT_NEAR(safe.x, size.insetLeft, 0.5f) << where;
            ASSERT_NEAR(size.referenceWidth - safe.right(), size.insetRight, 0.5f) << where;

            int checked = 0;
            for (const nlohmann::json& object : dump.raw().at("objects")) {
                if (!object.contains("rect")) continue;
                const std::string name = object.value("name", "");
                const Rect rect = rectOf(object.at("rect"));
                // Dim layers, backgrounds and the run's tap-anywhere jump control cover the safe area whole.
                const bool layer = rect.x <= safe.x + slack && rect.y <= safe.y + slack &&
                                   rect.right() >= safe.right() - slack && rect.bottom() >= safe.bottom() - slack;
                if (layer || isScenery(name) || rect.w <= 0.0f || rect.h <= 0.0f) continue;
                ++checked;
                EXPECT_GE(rect.x, safe.x - slack) << name << " leaves the safe area at the left in " << where;
                EXPECT_GE(rect.y, safe.y - slack) << name << " leaves the safe area at the top in " << where;
                EXPECT_LE(rect.right(), safe.right() + slack) << name << " leaves the safe area at the right in " << where;
                EXPECT_LE(rect.bottom(), safe.bottom() + slack) << name << " leaves the safe area at the bottom in " << where;
            }
            EXPECT_GT(checked, 5) << "the dump of " << where << " shows hardly any UI";
        }
    }
}

}  // namespace
}  // namespace run_scenarios
