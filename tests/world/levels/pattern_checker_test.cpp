// The pattern checker: every pattern of every world that has a level folder,
// entered at every speed band it can meet, is crossed by some sequence of taps
// in headless play; a pattern that cannot be crossed is reported with its name
// and band.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "level_check/pattern_checker.h"
#include "progress/world_table.h"
#include "world/levels/pattern_loader.h"
#include "world/levels/runner_body.h"

namespace {

using game::level_check::LevelRig;
using game::level_check::PatternChecker;
using game::level_check::SpeedBand;

std::filesystem::path assets() { return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets"; }

// One rig per world, kept for the whole suite.
LevelRig& rigOf(const std::string& world) {
    static std::map<std::string, std::unique_ptr<LevelRig>> rigs;
    std::unique_ptr<LevelRig>& rig = rigs[world];
    if (!rig) {
        platform::log::setMinimumLevel(platform::log::Level::warning);
        rig = std::make_unique<LevelRig>(LevelRig::Options{.assets = assets(), .world = world});
    }
    return *rig;
}

LevelRig& forestRig() { return rigOf(std::string(progress::firstWorld.levelFolder)); }

TEST(SpeedBands, EveryBandOfTheTableOnceWithAndWithoutTheSlowDown) {
    const std::vector<SpeedBand> bands = game::level_check::speedBands();
    ASSERT_EQ(bands.size(), 48u);
    EXPECT_EQ(bands.front().distance, 0);
    EXPECT_FLOAT_EQ(bands.front().speed, 7.0f);
    EXPECT_EQ(bands[23].distance, 1451);
    EXPECT_FLOAT_EQ(bands[23].speed, 11.4f);
    EXPECT_TRUE(bands[24].slowDown);
    EXPECT_FLOAT_EQ(bands[24].speed, 6.0f);
    EXPECT_EQ(bands[14].distance, 751);  // 751 to 1000 is one band
    EXPECT_EQ(bands[15].distance, 1001);
}

struct Case {
    std::string world;
    std::string pattern;
    bool slowDown;
};

// Shown by name in the test's output, not as bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.world << " " << c.pattern << (c.slowDown ? " with slow-down" : "");
}

class EveryPattern : public ::testing::TestWithParam<Case> {};

TEST_P(EveryPattern, IsCrossedAtEverySpeedBand) {
    LevelRig& rig = rigOf(GetParam().world);
    ASSERT_TRUE(rig.ok()) << rig.error().text();
    const game::levels::LoadedPattern* pattern = nullptr;
    for (const auto* p : rig.levels().distinctPatterns())
        if (p->name == GetParam().pattern) pattern = p;
    ASSERT_NE(pattern, nullptr) << GetParam().pattern << " is not a pattern of " << GetParam().world;
    PatternChecker checker(rig);
    for (const SpeedBand& band : game::level_check::speedBands()) {
        if (band.slowDown != GetParam().slowDown) continue;
        const game::level_check::CrossingVerdict verdict = checker.check(*pattern, band, 40);
        EXPECT_TRUE(verdict.crossed) << GetParam().world << " " << pattern->name << " at " << band.name() << ": "
                                     << verdict.failure;
        if (verdict.crossed) {
            EXPECT_FALSE(verdict.taps.empty()) << pattern->name << " at " << band.name() << ": crossed without a jump";
        }
    }
}

// The patterns named by each world file of the world table, read before the
// rigs load them so that every pattern is a test of its own. A world without
// a level folder has none; a world file that cannot be read gives a case that
// fails with the rig's error.
std::vector<Case> everyWorldsCases() {
    std::vector<Case> cases;
    for (const progress::WorldEntry& world : progress::worlds) {
        const std::filesystem::path file = assets() / "levels" / world.levelFolder / "world.json";
        std::ifstream in(file);
        if (!in) continue;
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        std::set<std::string> names;
        for (const char* list : {"patterns", "firstStart"}) {
            if (!doc.is_object() || !doc.contains(list) || !doc[list].is_array()) continue;
            for (const nlohmann::json& name : doc[list])
                if (name.is_string()) names.insert(std::filesystem::path(name.get<std::string>()).stem().string());
        }
        if (names.empty()) names.insert("unreadable_world_file");
        for (const std::string& name : names)
            for (bool slow : {false, true}) cases.push_back({std::string(world.levelFolder), name, slow});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WorldTable, EveryPattern, ::testing::ValuesIn(everyWorldsCases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return param.param.world + "_" + param.param.pattern +
                                    (param.param.slowDown ? "_slowDown" : "_normal");
                         });

// A pattern with a gap no jump spans: every plan falls, and the verdict says where.
TEST(PatternCheckerVerdict, AGapTooWideForAnyJumpFailsWithItsNameAndBand) {
    LevelRig& rig = forestRig();
    ASSERT_TRUE(rig.ok()) << rig.error().text();
    const float top = game::levels::groundTop - game::levels::patternRootY;
    const std::string ground = R"({"kind": "ground", "colliders": [{"shape": "box", "size": [W, 2]},
        {"shape": "box", "size": [W, 0.6], "offset": [0, 1.2], "trigger": true}], "position": [X, Y]})";
    auto piece = [&](float left, float right) {
        std::string s = ground;
        s.replace(s.find("W"), 1, std::to_string(right - left));
        s.replace(s.find("W"), 1, std::to_string(right - left));
        s.replace(s.find("X"), 1, std::to_string((left + right) / 2));
        s.replace(s.find("Y"), 1, std::to_string(top - 1.0f));
        return s;
    };
    const std::string text = R"({"version": 1, "pattern": {"name": "tile_chasm", "rigidbody": {"type": "kinematic"},
        "components": [{"type": "tileSpeed"}], "children": [)" +
                             piece(-3.0f, 6.0f) + "," + piece(24.0f, 34.0f) +
                             R"(, {"kind": "tile_end", "name": "tileEnd", "position": [30, )" + std::to_string(top + 1.5f) +
                             "]}]}}";
    platform::scene_file::LoadError error;
    const auto chasm = game::levels::parsePattern("tile_chasm.json", text, rig.levels().kinds, rig.registry(),
                                                  rig.context(), error);
    ASSERT_TRUE(chasm) << error.text();

    PatternChecker checker(rig);
    const SpeedBand band = game::level_check::speedBands().front();
    const game::level_check::CrossingVerdict verdict = checker.check(*chasm, band, 12);
    EXPECT_FALSE(verdict.crossed);
    EXPECT_EQ(verdict.runs, 12) << "the whole budget is tried before giving up";
    EXPECT_NE(verdict.failure.find("fell"), std::string::npos) << verdict.failure;
    EXPECT_EQ(band.name(), "0 m (7 m/s)");
}

// The same taps replay the same run: the search can rely on a plan it found.
TEST(PatternCheckerVerdict, AFoundPlanCrossesAgainWhenReplayed) {
    LevelRig& rig = forestRig();
    ASSERT_TRUE(rig.ok());
    const auto& pattern = rig.levels().firstStart[1];  // the introduction
    PatternChecker checker(rig);
    const SpeedBand band = game::level_check::speedBands()[5];
    const game::level_check::CrossingRun byBot = checker.runWithBot(pattern, band);
    ASSERT_TRUE(byBot.crossed) << byBot.failure;
    const game::level_check::CrossingRun replay = checker.runWithTaps(pattern, band, byBot.taps);
    EXPECT_TRUE(replay.crossed) << replay.failure;
    EXPECT_EQ(replay.endFrame, byBot.endFrame);
    // And without any tap the introduction's first gap ends the run.
    const game::level_check::CrossingRun idle = checker.runWithTaps(pattern, band, {});
    EXPECT_TRUE(idle.died) << idle.failure;
    EXPECT_NE(idle.failure.find("fell"), std::string::npos) << idle.failure;
}

}  // namespace
