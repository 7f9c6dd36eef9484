// The ground of every world's tile patterns is drawn level: where a pattern's
// run-in reaches back under the pattern before it, its collider stands 2 cm
// lower (the runner's feet step down onto it), but its pictures must not, or
// every join shows a ledge.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each picture kind of the ground ("soil", "grass", "surface", ...) at the
// heights its pieces are drawn in a world, with one example of each height.
using HeightsByKind = std::map<std::string, std::map<long, std::string>>;

void collectGroundPictures(const nlohmann::json& object, const std::string& where, HeightsByKind& heights) {
    if (object.value("kind", "") == "ground" && object.contains("children")) {
        const float groundY = object["position"][1].get<float>();
        for (const nlohmann::json& piece : object["children"]) {
            const std::string kind = piece.value("kind", "");
            const float drawnAt = groundY + piece["position"][1].get<float>();
            // To the millimetre: a ledge of 2 cm is twenty of them.
            heights[kind].emplace(std::lround(drawnAt * 1000.0f), where + " " + object.value("name", ""));
        }
    }
    if (object.contains("children"))
        for (const nlohmann::json& child : object["children"]) collectGroundPictures(child, where, heights);
}

class GroundPictures : public ::testing::TestWithParam<const char*> {};

TEST_P(GroundPictures, StandLevelAcrossEveryJoin) {
    const fs::path folder = fs::path(RUNNER_SOURCE_DIR) / "assets" / "levels" / GetParam();
    HeightsByKind heights;
    int patterns = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with("tile_")) continue;
        std::ifstream in(entry.path());
        const nlohmann::json pattern = nlohmann::json::parse(in);
        collectGroundPictures(pattern.at("pattern"), file, heights);
        ++patterns;
    }
    ASSERT_GE(patterns, 7);
    ASSERT_FALSE(heights.empty()) << "no ground in " << folder;
    for (const auto& [kind, drawn] : heights) {
        std::string seen;
        for (const auto& [millimetres, example] : drawn)
            seen += " " + std::to_string(millimetres) + " (" + example + ")";
        EXPECT_EQ(drawn.size(), 1u) << "the ground's \"" << kind << "\" is drawn at several heights (mm):" << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, GroundPictures, ::testing::Values("forest", "beach", "cave", "pharaoh", "ice"));

}  // namespace
