// The worlds' kinds of object name the controllers that animate them: every
// controller a kinds file names loads, every frame it plays is a picture that
// exists, and the forest's moving hazards and pick-ups each have their cycle.

#include "art_files.h"
#include "platform/core/log.h"
#include "platform/render/animation_library.h"
#include "platform/render/animation_player.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>

using platform::Resources;
using platform::render::AnimationLibrary;
using platform::render::AnimationPlayer;
using platform::render::SpriteLibrary;

namespace {

namespace fs = std::filesystem;

// kind name -> the controller it names, for one world's kinds file.
std::map<std::string, std::string> animatedKinds(const fs::path& kindsFile) {
    std::map<std::string, std::string> out;
    const auto json = nlohmann::json::parse(art_test::readFile(kindsFile), nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << kindsFile;
    if (json.is_discarded() || !json.contains("kinds")) return out;
    for (const auto& [name, fields] : json["kinds"].items()) {
        if (fields.contains("animator")) out[name] = fields["animator"].get<std::string>();
    }
    return out;
}

std::vector<fs::path> kindsFiles() {
    std::vector<fs::path> files;
    for (const auto& world : fs::directory_iterator(art_test::assetsDir() / "levels")) {
        if (world.is_directory() && fs::exists(world.path() / "kinds.json")) files.push_back(world.path() / "kinds.json");
    }
    return files;
}

class KindAnimations : public ::testing::Test {
protected:
    KindAnimations() : resources(art_test::assetsDir()), sprites(art_test::spritesDir()), library(resources, sprites) {
        resources.mapFolder("Animation/", "animation", ".json");
    }

    Resources resources;
    SpriteLibrary sprites;
    AnimationLibrary library;
};

}  // namespace

TEST_F(KindAnimations, EveryNamedControllerLoadsAndItsFramesExist) {
    const auto files = kindsFiles();
    ASSERT_FALSE(files.empty());
    std::size_t named = 0;
    for (const fs::path& file : files) {
        for (const auto& [kind, path] : animatedKinds(file)) {
            SCOPED_TRACE(file.parent_path().filename().string() + " kind " + kind + ": " + path);
            ++named;
            platform::log::Capture capture;
            const auto controller = library.get(path);
            std::string logged;
            for (const std::string& line : capture.lines()) logged += line + "\n";
            ASSERT_TRUE(controller) << logged;
            ASSERT_FALSE(controller->states.empty());
            for (const auto& state : controller->states) {
                ASSERT_EQ(state.frames.size(), state.framePaths.size()) << state.name;
                for (std::size_t i = 0; i < state.frames.size(); ++i) {
                    EXPECT_TRUE(state.frames[i]) << state.name << " frame " << i;
                    EXPECT_TRUE(fs::is_regular_file(art_test::spritesDir() / state.framePaths[i]))
                        << state.name << ": " << state.framePaths[i];
                }
            }
        }
    }
    EXPECT_GT(named, 0u);
}

// What moves in the forest and how many different pictures its cycle shows at
// the least: the bat's and eagle's wingbeats, the bear's legs (the resting bear's
// breath), the monkey's throw,
// the banana's swing, the jewel's glint, the magnet's and super power's bob, the
// nut's wobble.
struct ForestCycle {
    const char* kind;
    const char* controller;
    std::size_t pictures;
};

const ForestCycle forestCycles[] = {
    {"bat", "Animation/bat", 4},
    {"eagle", "Animation/eagle", 4},
    {"bear", "Animation/bear", 4},
    {"bear_resting", "Animation/bear_resting", 4},
    {"monkey", "Animation/monkey", 4},
    {"banana", "Animation/banana", 4},
    {"nut", "Animation/nut", 4},
    {"jewel", "Animation/jewel", 4},
    {"magnet", "Animation/magnet", 4},
    {"super_power", "Animation/super_power", 4},
};

TEST_F(KindAnimations, TheForestsMovingKindsLoopThroughTheirCycle) {
    const auto kinds = animatedKinds(art_test::assetsDir() / "levels" / "forest" / "kinds.json");
    for (const ForestCycle& cycle : forestCycles) {
        SCOPED_TRACE(cycle.kind);
        const auto named = kinds.find(cycle.kind);
        ASSERT_NE(named, kinds.end()) << "the kind has no animator";
        EXPECT_EQ(named->second, cycle.controller);
        const auto controller = library.get(cycle.controller);
        ASSERT_TRUE(controller);

        AnimationPlayer player;
        player.setController(controller);
        ASSERT_TRUE(player.state());
        EXPECT_TRUE(player.state()->loop);
        ASSERT_GT(player.state()->frameRate, 0.0f);
        // One whole pass, each frame sampled in its middle, shows this many different
        // pictures and comes back to the first.
        const std::size_t frames = player.state()->frames.size();
        std::set<std::string> shown;
        const float step = 1.0f / player.state()->frameRate;
        player.advance(step / 2.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            ASSERT_GE(player.frameIndex(), 0);
            shown.insert(player.state()->framePaths[static_cast<std::size_t>(player.frameIndex())]);
            player.advance(step);
        }
        EXPECT_GE(shown.size(), cycle.pictures);
        EXPECT_EQ(player.frameIndex(), 0);
    }
}
