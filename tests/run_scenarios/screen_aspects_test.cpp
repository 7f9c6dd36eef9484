// Every screen of a player's way through the game, on a 4:3 tablet, a 16:9
// screen, a 19.5:9 phone and a 64:27 monitor (and a phone with a notch and
// rounded corners): the screen is filled at the output's aspect, no control
// or text reaches outside the safe area, where a notch or a rounded corner
// could hide it, and no two of them side by side cover each other unless they
// do so in the 16:9 design.

#include "runner_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

// The 16:9 every layout is drawn for comes first: what overlaps there is meant
// (an icon over its counter's glass, a close button on a ribbon).
const ScreenSize sizes[] = {
    {"1280x720", nullptr, 1920.0f, 0.0f, 0.0f},
    {"1024x768", nullptr, 1440.0f, 0.0f, 0.0f},  // 4:3: filled, the narrow layouts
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
    {"a new record", [](RunnerSession& game) {
         // The record's stamp under the best distance, beside the challenge panel.
         game.labRun("bear@8", {{"bestdistanceCounter", 8}});
         game.playUntilClock(3.0f);
     }},
    {"the main page signed in", [](RunnerSession& game) {
         game.command("load main");
         game.setPref("alreadyLogged", 1);
         game.command("load main");
         game.frames(5);
     }},
    {"the leaderboard", [](RunnerSession& game) {
         game.command("load main");
         game.frames(2);
         game.command("call mainPageScript.showHighScores");
         game.frames(3);
     }},
    {"the hub", [](RunnerSession& game) {
         game.command("load main");
         game.command("load start");
         game.frames(30);
     }},
    {"the hub's shop", [](RunnerSession& game) {
         game.command("load main");
         game.command("load start");
         game.frames(5);
         game.command("call repeatingBGStart.showShop");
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

bool overlap(const Rect& a, const Rect& b, float slack) {
    return a.x < b.right() - slack && b.x < a.right() - slack && a.y < b.bottom() - slack && b.y < a.bottom() - slack;
}

// The dump's UI objects by name, to walk up from an object to its parents.
class Objects {
public:
    explicit Objects(const nlohmann::json& objects) {
        for (const nlohmann::json& object : objects) byName_.emplace(object.value("name", ""), &object);
    }
    const nlohmann::json* parentOf(const nlohmann::json& object) const {
        const auto found = byName_.find(object.value("parent", ""));
        return found != byName_.end() ? found->second : nullptr;
    }
    // Below a scroll view: a strip's items and a list's rows slide past its edges by design.
    bool scrolls(const nlohmann::json& object) const {
        int depth = 0;
        for (const nlohmann::json* up = parentOf(object); up != nullptr && depth < 64; up = parentOf(*up), ++depth)
            if (up->contains("scrollView")) return true;
        return false;
    }

private:
    std::map<std::string, const nlohmann::json*, std::less<>> byName_;
};

// What a player sees or presses: a picture or a colour, a text with words, a button.
bool drawnOrPressed(const nlohmann::json& object) {
    if (object.contains("text") && !object.at("text").get<std::string>().empty()) return true;
    if (object.contains("color") && object.at("color").at(3).get<float>() > 0.01f) return true;
    const nlohmann::json& components = object.at("components");
    return std::find(components.begin(), components.end(), "Button") != components.end();
}

TEST(ScreenAspects, NoControlOrTextLeavesTheSafeAreaOrCoversAnother) {
    constexpr float slack = 0.5f;  // rounding of the layout
    constexpr float touch = 1.0f;  // neighbours may touch
    // Per screen, the pairs of neighbours that overlap in the design ("parent/a/b").
    std::map<std::string, std::set<std::string>> designed;
    for (const ScreenSize& size : sizes) {
        const bool design = &size == &sizes[0];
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

            const Objects objects(dump.raw().at("objects"));
            int checked = 0;
            // The checked objects of each parent, to compare neighbours.
            std::map<std::string, std::vector<std::pair<std::string, Rect>>> byParent;
            for (const nlohmann::json& object : dump.raw().at("objects")) {
                if (!object.contains("rect")) continue;
                const std::string name = object.value("name", "");
                const Rect rect = rectOf(object.at("rect"));
                // Dim layers, backgrounds and the run's tap-anywhere jump control cover the safe area whole.
                const bool layer = rect.x <= safe.x + slack && rect.y <= safe.y + slack &&
                                   rect.right() >= safe.right() - slack && rect.bottom() >= safe.bottom() - slack;
                if (layer || isScenery(name) || rect.w <= 0.0f || rect.h <= 0.0f || objects.scrolls(object)) continue;
                ++checked;
                if (drawnOrPressed(object)) byParent[object.value("parent", "")].emplace_back(name, rect);
                EXPECT_GE(rect.x, safe.x - slack) << name << " leaves the safe area at the left in " << where;
                EXPECT_GE(rect.y, safe.y - slack) << name << " leaves the safe area at the top in " << where;
                EXPECT_LE(rect.right(), safe.right() + slack) << name << " leaves the safe area at the right in " << where;
                EXPECT_LE(rect.bottom(), safe.bottom() + slack) << name << " leaves the safe area at the bottom in " << where;
            }
            EXPECT_GT(checked, 5) << "the dump of " << where << " shows hardly any UI";
            // Objects side by side in one parent (a row of counters, a panel's buttons) cover each other
            // nowhere they do not in the design.
            std::set<std::string>& meant = designed[screen.name];
            for (const auto& [parent, row] : byParent) {
                for (std::size_t i = 0; i < row.size(); ++i) {
                    for (std::size_t j = i + 1; j < row.size(); ++j) {
                        if (!overlap(row[i].second, row[j].second, touch)) continue;
                        const std::string pair = parent + "/" + row[i].first + "/" + row[j].first;
                        if (design) {
                            meant.insert(pair);
                        } else {
                            EXPECT_TRUE(meant.contains(pair)) << row[i].first << " and " << row[j].first
                                                              << " cover each other in " << parent << " in " << where;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace run_scenarios
