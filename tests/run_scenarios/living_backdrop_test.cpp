// The forest behind the title and the hub moves: its clouds drift left and
// come round past the widest screen, its trees' crowns sway about where they
// were laid out, and the hub's chosen runner breathes and blinks. Read from the
// real runner's dumps.

#include "runner_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace run_scenarios {
namespace {

constexpr float widestScreenWidth = 2560.0f;  // 64:27 on the 1080-tall reference screen
constexpr int cloudCount = 4;
constexpr int crownCount = 7;

// The first entry of a dumped rect is its x; at() throws when the object has no rect, so a missing
// one cannot pass as 0.
float rectX(const Dump& dump, const std::string& name) { return dump.object(name).at("rect").at(0).get<float>(); }

TEST(LivingBackdrop, TheTitlesCloudsDriftLeftAndComeRoundPastTheWidestScreen) {
    for (const char* size : {"2560x1080", "1280x720"}) {
        RunnerSession game({"--size", size});
        game.command("load main");
        game.frames(2);
        const Dump before = game.dump();
        constexpr double seconds = 4.0;
        game.seconds(seconds);
        const Dump after = game.dump();
        const float width = after.raw().at("screen").at("width").get<float>();
        const float widest = std::max(width, widestScreenWidth);
        // The widest screen is centred on the actual one, so it reaches past both sides equally: a
        // width of 1920 gives (1920 + 2560) / 2 = 2240, which is 320 beyond the right edge.
        const float widestRight = (width + widest) / 2.0f;
        int cameRound = 0;
        for (int k = 0; k < cloudCount; ++k) {
            const std::string name = "cloud" + std::to_string(k);
            ASSERT_TRUE(before.shown(name) && after.shown(name)) << name << " at " << size;
            const nlohmann::json& drift = after.object(name).at("drift");
            const float way = drift.at("speed").get<float>() * static_cast<float>(seconds);
            const float cloudWidth = after.object(name).at("rect").at(2).get<float>();
            const float moved = rectX(after, name) - rectX(before, name);
            // Only laps made between the two dumps count, so a lap from the first two frames would
            // not be mistaken for one made during the four seconds.
            const int laps = drift.at("laps").get<int>() - before.object(name).at("drift").at("laps").get<int>();
            if (laps == 0) {
                EXPECT_NEAR(moved, -way, 0.5f) << name << " at " << size;
                continue;
            }
            // Out past the widest screen's left edge, in again just past its right edge.
            ++cameRound;
            EXPECT_EQ(laps, 1) << name << " at " << size;
            // A cloud leaves once its whole width is past the left edge and enters with its left
            // side on the right edge, a jump of widest + cloudWidth; the drift is then taken off.
            // With 2560, a 300 wide cloud and 40 of drift, it ends 2820 further right.
            EXPECT_NEAR(moved, widest + cloudWidth - way, 0.5f) << name << " at " << size;
            // Part of the drift was spent before the jump, so the cloud must still be less than
            // the full way from its entry point.
            EXPECT_GT(rectX(after, name), widestRight - way)
                << name << " came round inside the widest screen at " << size;
        }
        EXPECT_EQ(cameRound, 1) << "the first cloud starts just leaving on the left, at " << size;
    }
}

TEST(LivingBackdrop, TheHubsCrownsSwayAndItsChosenRunnerBreathesAndBlinks) {
    RunnerSession game({"--size", "1280x720"});
    game.command("load start");
    game.frames(2);
    std::vector<Dump> dumps;
    // Eight samples half a second apart: the limits below are checked on these samples, not on the
    // true extremes between them.
    for (int i = 0; i < 8; ++i) {
        game.seconds(0.5);
        dumps.push_back(game.dump());
    }
    for (int k = 0; k < crownCount; ++k) {
        const std::string name = "crown" + std::to_string(k);
        float least = 1e9f, most = -1e9f;
        // Taking the sway off the drawn x gives the resting place: an x of 103 with a sway of 3
        // rests at 100. The other dumps must give the same place, which ties the reported sway to
        // what is drawn.
        const float home = rectX(dumps.front(), name) - dumps.front().object(name).at("sway").get<float>();
        for (const Dump& dump : dumps) {
            const float sway = dump.object(name).at("sway").get<float>();
            EXPECT_NEAR(rectX(dump, name) - sway, home, 0.01f) << name << " swings about where it was laid out";
            EXPECT_LE(std::abs(sway), 5.5f) << name << " swings a few pixels at most";
            least = std::min(least, sway);
            most = std::max(most, sway);
        }
        EXPECT_GT(most - least, 2.0f) << name << " hardly moved in 4 s";
    }
    float leastBreath = 1e9f, mostBreath = -1e9f;
    for (const Dump& dump : dumps) {
        const nlohmann::json& idle = dump.object("runnerItems").at("idle");
        EXPECT_EQ(idle.at("runner").get<int>(), 0) << "the squirrel, chosen when the hub opens, stands idle";
        leastBreath = std::min(leastBreath, idle.at("breath").get<float>());
        mostBreath = std::max(mostBreath, idle.at("breath").get<float>());
    }
    EXPECT_GE(leastBreath, 0.0f);
    EXPECT_LE(mostBreath, 2.0f);
    EXPECT_GT(mostBreath - leastBreath, 1.0f) << "the runner breathes";
    // The count is read from the last dump alone, as it adds up over the run.
    EXPECT_EQ(dumps.back().object("runnerItems").at("idle").at("blinks").get<int>(), 1) << "one blink in 4 s";
    EXPECT_EQ(dumps.back().object("squirrelFigure").value("sprite", ""), "characters/squirrel/stand.svg")
        << "its eyes open again after the blink";
}

}  // namespace
}  // namespace run_scenarios
