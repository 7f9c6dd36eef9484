// Every world's level files as the game loads them, for each world of the world
// table that has a level folder: every file reads, every component name is
// registered, every picture and sound exists, the patterns join seamlessly, the
// hazards hurt only as the player controller expects, and between them the
// worlds use every hazard kind, carrier and mount.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/render/sprite_library.h"
#include "platform/render/svg_raster.h"
#include "platform/scene_file/component_registry.h"
#include "progress/world_table.h"
#include "run/hazard_tags.h"
#include "scenes/run_scene_settings.h"
#include "world/levels/runner_body.h"
#include "world/levels/world_levels.h"
#include "world/world_components.h"

namespace {

namespace fs = std::filesystem;
using platform::scene_file::ObjectSpec;
using progress::WorldEntry;

fs::path worldAssets() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }

bool hasLevels(const WorldEntry& world) {
    std::error_code ignored;
    return fs::exists(worldAssets() / "levels" / world.levelFolder / "world.json", ignored);
}

// A world of the table, shown by its name in the test's output.
struct World {
    const WorldEntry* entry;
};
void PrintTo(const World& world, std::ostream* out) { *out << world.entry->name; }

// The worlds of the table with a level folder; the others run on the interim floor.
std::vector<World> worldsWithLevels() {
    std::vector<World> out;
    for (const WorldEntry& world : progress::worlds)
        if (hasLevels(world)) out.push_back({&world});
    return out;
}

// Loaded once per world for the whole suite: the sound bank takes a while to synthesise.
class Loaded {
public:
    static Loaded& get() {
        static Loaded loaded;
        return loaded;
    }
    // The world's levels, or nullptr with `error` saying why.
    const game::levels::WorldLevels* levels(const WorldEntry& world, std::string& error) {
        auto it = levels_.find(world.index);
        if (it == levels_.end()) {
            platform::scene_file::BuildContext context;
            context.sprites = &sprites_;
            context.sounds = &sounds_;
            platform::scene_file::LoadError loadError;
            auto read = game::levels::loadWorldLevels(worldAssets() / "levels" / world.levelFolder, registry_, context,
                                                      loadError);
            it = levels_.emplace(world.index, Entry{}).first;
            if (read)
                it->second.levels = std::make_unique<game::levels::WorldLevels>(std::move(*read));
            else
                it->second.error = loadError.text();
        }
        error = it->second.error;
        return it->second.levels.get();
    }
    bool soundsLoaded() const { return soundsLoaded_; }

private:
    Loaded() : sprites_(worldAssets() / "sprites") {
        soundsLoaded_ = sounds_.loadFile(worldAssets() / "sounds/effects.json");
        platform::scene_file::registerEngineComponents(registry_);
        game::registerWorldComponents(registry_);
    }
    struct Entry {
        std::unique_ptr<game::levels::WorldLevels> levels;
        std::string error;
    };
    platform::audio::SoundBank sounds_;
    platform::render::SpriteLibrary sprites_;
    platform::scene_file::ComponentRegistry registry_;
    bool soundsLoaded_ = false;
    std::map<int, Entry> levels_;
};

// The stretches of ground directly below a pattern's root: [left, right] at their top.
struct Stretch {
    float left, right, top;
};

std::vector<Stretch> groundOf(const ObjectSpec& root) {
    std::vector<Stretch> out;
    for (const ObjectSpec& child : root.children) {
        if (child.tag != "Ground" || !child.name.starts_with("Ground")) continue;
        for (const auto& part : child.engineParts) {
            if (part.type != "BoxCollider2D" || part.settings.value("trigger", false)) continue;
            const float w = part.settings["size"][0].get<float>();
            const float h = part.settings["size"][1].get<float>();
            out.push_back({child.position.x - w / 2, child.position.x + w / 2, child.position.y + h / 2});
        }
    }
    return out;
}

const ObjectSpec* endMarkerOf(const ObjectSpec& root) {
    for (const ObjectSpec& child : root.children)
        if (child.tag == "tileEnd") return &child;
    return nullptr;
}

void visitAll(const game::levels::WorldLevels& levels, const std::function<void(const ObjectSpec&)>& each) {
    std::function<void(const ObjectSpec&)> visit = [&](const ObjectSpec& o) {
        each(o);
        for (const ObjectSpec& child : o.children) visit(child);
    };
    for (const game::levels::LoadedPattern* pattern : levels.distinctPatterns()) visit(*pattern->spec);
    for (const auto& object : levels.objects) visit(*object);
}

// The tags and component types a world's files use.
std::set<std::string> namesUsedBy(const game::levels::WorldLevels& levels) {
    std::set<std::string> seen;
    visitAll(levels, [&](const ObjectSpec& o) {
        seen.insert(o.tag);
        for (const auto& c : o.components) seen.insert(c.type);
    });
    return seen;
}

class EveryWorld : public ::testing::TestWithParam<World> {
protected:
    const WorldEntry& world() const { return *GetParam().entry; }
    const game::levels::WorldLevels& levels() {
        std::string error;
        const game::levels::WorldLevels* loaded = Loaded::get().levels(world(), error);
        if (loaded == nullptr) ADD_FAILURE() << world().name << ": " << error;
        static const game::levels::WorldLevels none;
        return loaded != nullptr ? *loaded : none;
    }
};

TEST_P(EveryWorld, LoadsWithSixPatternsTheFirstStartPairAndTheTablesSceneAndMusic) {
    ASSERT_TRUE(Loaded::get().soundsLoaded());
    const WorldEntry& world = this->world();
    const game::levels::WorldLevels& loaded = levels();
    EXPECT_EQ(loaded.scene, world.scene);
    EXPECT_EQ(loaded.music, world.music);
    ASSERT_EQ(loaded.patterns.size(), 6u);
    ASSERT_EQ(loaded.firstStart.size(), 2u);
    // Slot 0's file is the regular occupant, which the run puts there anyway: seven distinct patterns.
    EXPECT_EQ(loaded.patterns[0].name, loaded.firstStart[0].name);
    EXPECT_EQ(loaded.firstStart[1].name, "tile_intro");
    EXPECT_EQ(loaded.distinctPatterns().size(), 7u);
    std::set<std::string> tags;
    for (const auto& object : loaded.objects) tags.insert(object->tag);
    for (const char* needed : {"nutIntial", "nutInital2", "deathPoint", "deathPointEndTile", "Ground"})
        EXPECT_TRUE(tags.contains(needed)) << world.name << ": " << needed;
}

TEST_P(EveryWorld, EveryPatternJoinsTheNextOneFlatAtTheSameHeight) {
    const float top = game::levels::groundTop - game::levels::patternRootY;
    for (const game::levels::LoadedPattern* pattern : levels().distinctPatterns()) {
        const ObjectSpec& root = *pattern->spec;
        const ObjectSpec* end = endMarkerOf(root);
        ASSERT_NE(end, nullptr) << pattern->name << " has no end marker";
        const float length = end->position.x;
        const std::vector<Stretch> ground = groundOf(root);
        ASSERT_FALSE(ground.empty()) << pattern->name;
        bool startsFlat = false;
        bool endsFlat = false;
        for (const Stretch& s : ground) {
            // Reaching back under the pattern before it, and 4 m of flat run-in, a step
            // lower than the ground it comes from, so the runner's foot box steps down
            // onto it instead of catching on its edge.
            const bool runIn = s.left <= -2.9f && s.right >= 4.0f;
            startsFlat = startsFlat || runIn;
            EXPECT_NEAR(s.top, runIn ? top - 0.02f : top, 1e-3) << pattern->name << ": a stretch of ground off its height";
            // Flat from 4 m before the end to past it, for the pattern after it to reach under.
            endsFlat = endsFlat || (s.left <= length - 4.0f && s.right >= length);
        }
        EXPECT_TRUE(startsFlat) << pattern->name;
        EXPECT_TRUE(endsFlat) << pattern->name;
        EXPECT_EQ(root.components.front().type, "tileSpeed") << pattern->name;
    }
}

// A hazard hurts only at sorting order 3 (run/hazard_tags.h); the cave man who
// chases the runner is the one drawn harmless at first, turning deadly when he
// starts. Every hazard and pick-up is a trigger, so nothing solid stops the runner.
TEST_P(EveryWorld, EveryHazardIsLethalAndEveryPickUpIsATrigger) {
    int hazards = 0;
    visitAll(levels(), [&](const ObjectSpec& o) {
        const bool hazard = game::isHazardTag(o.tag);
        const bool pickUp = o.tag == "nut" || o.tag == "jewel" || o.tag == "magnet" || o.tag == "superPower";
        if (!hazard && !pickUp) return;
        bool trigger = false;
        int order = -1;
        for (const auto& part : o.engineParts) {
            if (part.type.ends_with("Collider2D")) trigger = trigger || part.settings.value("trigger", false);
            if (part.type == "SpriteRenderer") order = part.settings.value("sortingOrder", 0);
        }
        EXPECT_TRUE(trigger) << o.path;
        if (!hazard) return;
        ++hazards;
        bool chaser = false;
        for (const auto& c : o.components) chaser = chaser || c.type == "caveManMovement1";
        EXPECT_EQ(order, chaser ? 2 : game::lethalSortingOrder) << o.path;
    });
    EXPECT_GT(hazards, 0) << world().name << " has no hazard that can hurt";
}

// The widest screen the game is laid out for is 64:27 (2560 x 1080). The run's
// camera shows cameraSize metres above and below its centre at x = 0, so
// 10 m x 64/27 across: 11.85 m either side, and its shake takes it 0.05 m further.
constexpr float widestHalfWidth = scenes::run_scene::cameraSize * 64.0f / 27.0f;
constexpr float cameraShakeReach = 0.05f;
constexpr float visibleEdge = widestHalfWidth + cameraShakeReach;

// Half the width of an object's picture: its drawn size, or its SVG's own size
// (100 px to the metre); 0 without a picture.
float pictureHalfWidth(const ObjectSpec& o) {
    for (const auto& part : o.engineParts) {
        if (part.type != "SpriteRenderer") continue;
        const float scale = std::abs(o.scale.x);
        if (part.settings.contains("size")) return part.settings["size"][0].get<float>() * scale / 2.0f;
        std::ifstream file(worldAssets() / "sprites" / part.settings.value("sprite", std::string()));
        const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto pixels = platform::render::svgWholePixelSize(svg);
        EXPECT_TRUE(pixels.has_value()) << o.path << ": no picture size";
        return pixels ? static_cast<float>(pixels->width) / 100.0f * scale / 2.0f : 0.0f;
    }
    return 0.0f;
}

// How far an object's picture reaches right of its collider's left edge: what is
// still on the screen when its collider enters a zone from the right.
float reachPastColliderLeft(const ObjectSpec& o) {
    float reach = 0.0f;
    for (const auto& part : o.engineParts) {
        if (!part.type.ends_with("Collider2D") || !part.settings.contains("size")) continue;
        const float offset = part.settings.contains("offset") ? part.settings["offset"][0].get<float>() : 0.0f;
        const float colliderLeft = offset - part.settings["size"][0].get<float>() / 2.0f;
        reach = std::max(reach, pictureHalfWidth(o) - colliderLeft);
    }
    return reach;
}

const ObjectSpec* fixedObject(const game::levels::WorldLevels& levels,
                              const std::function<bool(const ObjectSpec&)>& which) {
    for (const auto& object : levels.objects)
        if (which(*object)) return object.get();
    return nullptr;
}

bool hasComponent(const ObjectSpec& o, std::string_view type) {
    return std::any_of(o.components.begin(), o.components.end(), [&](const auto& c) { return c.type == type; });
}

// A pattern's pictures appear at startXTile and go when its end passes the
// destroy check, both off the widest screen; hazards are removed off it too,
// and the start ground and the backgrounds reach past both its edges.
TEST_P(EveryWorld, PatternsComeAndGoAndHazardsAreRemovedOffTheWidestScreen) {
    const game::levels::WorldLevels& loaded = levels();
    const ObjectSpec* spawnCheck =
        fixedObject(loaded, [](const ObjectSpec& o) { return hasComponent(o, "tileEndCheck"); });
    const ObjectSpec* killCheck =
        fixedObject(loaded, [](const ObjectSpec& o) { return hasComponent(o, "tileEndCheckDestroy"); });
    const ObjectSpec* hazardEnd = fixedObject(loaded, [](const ObjectSpec& o) { return o.tag == "deathPointEndTile"; });
    ASSERT_NE(spawnCheck, nullptr);
    ASSERT_NE(killCheck, nullptr);
    ASSERT_NE(hazardEnd, nullptr);
    // The next pattern is placed where the end of the one before has come to.
    EXPECT_FLOAT_EQ(spawnCheck->position.x, loaded.startXTile);

    float hazardReach = 0.0f;
    for (const game::levels::LoadedPattern* pattern : loaded.distinctPatterns()) {
        const ObjectSpec& root = *pattern->spec;
        const ObjectSpec* end = endMarkerOf(root);
        ASSERT_NE(end, nullptr) << pattern->name;
        // The pictures' reach along the pattern (the run-in's ground under the
        // pattern before has colliders only: that pattern draws it).
        float left = end->position.x;
        float right = 0.0f;
        std::function<void(const ObjectSpec&, float)> visit = [&](const ObjectSpec& o, float x) {
            const float half = pictureHalfWidth(o);
            if (half > 0.0f) {
                left = std::min(left, x - half);
                right = std::max(right, x + half);
            }
            if (game::isHazardTag(o.tag)) hazardReach = std::max(hazardReach, reachPastColliderLeft(o));
            for (const ObjectSpec& child : o.children) visit(child, x + child.position.x);
        };
        for (const ObjectSpec& child : root.children) visit(child, child.position.x);
        EXPECT_GT(loaded.startXTile + left, visibleEdge)
            << pattern->name << " shows its first piece on the widest screen as it is placed";
        EXPECT_LT(killCheck->position.x + (right - end->position.x), -visibleEdge)
            << pattern->name << " is still on the widest screen when it is destroyed";
    }
    float zoneRight = hazardEnd->position.x;
    for (const auto& part : hazardEnd->engineParts)
        if (part.type == "BoxCollider2D") zoneRight += part.settings["size"][0].get<float>() / 2.0f;
    EXPECT_LT(zoneRight + hazardReach, -visibleEdge) << "a hazard is removed while the widest screen shows it";

    // The ground the run starts on spans the screen until the first pattern's run-in takes over.
    const ObjectSpec* start = fixedObject(loaded, [&](const ObjectSpec& o) { return o.name == loaded.startGround; });
    ASSERT_NE(start, nullptr);
    for (const auto& part : start->engineParts) {
        if (part.type != "BoxCollider2D" || part.settings.value("trigger", false)) continue;
        const float half = part.settings["size"][0].get<float>() / 2.0f;
        EXPECT_LE(start->position.x - half, -visibleEdge) << "the start ground ends on the widest screen";
        EXPECT_GE(start->position.x + half, visibleEdge) << "the start ground ends on the widest screen";
    }

    int backgrounds = 0;
    for (const auto& object : loaded.objects) {
        if (!hasComponent(*object, "scrollingBackground") && !hasComponent(*object, "scrollingBackground1")) continue;
        ++backgrounds;
        const float half = pictureHalfWidth(*object);
        EXPECT_LE(object->position.x - half, -visibleEdge) << object->path << " ends on the widest screen";
        EXPECT_GE(object->position.x + half, visibleEdge) << object->path << " ends on the widest screen";
    }
    EXPECT_EQ(backgrounds, 2) << world().name;
}

// What each world is built around; a world not listed here is held only to the checks above.
const std::map<std::string, std::vector<const char*>> carriedBy = {
    {"forest",
     {"bear", "bat", "eagle", "banana", "land", "bearMovement", "bearMovement1", "batMovement", "eagleMOvement",
      "monkeyMovement", "bananaMovement", "fallingMovement", "raisingMovement", "landMovement"}},
    {"beach", {"boat", "rock", "seagullMovement", "dolphinMovement", "boatMovement", "fallingboatMovement", "rockMovement"}},
    {"cave",
     {"caveMan", "rock", "bat", "fireBall", "objectInitial2", "caveManMovement", "caveManMovement1", "rockMovement",
      "batMovement", "fireMovement1", "deathMovement"}},
};

TEST_P(EveryWorld, ThePatternsCarryTheWorldsHazardsAndThePickUps) {
    const std::set<std::string> seen = namesUsedBy(levels());
    for (const char* needed : {"nut", "jewel", "magnet", "superPower"})
        EXPECT_TRUE(seen.contains(needed)) << world().name << ": " << needed;
    const auto own = carriedBy.find(std::string(world().name));
    if (own == carriedBy.end()) return;
    for (const char* needed : own->second) EXPECT_TRUE(seen.contains(needed)) << world().name << ": " << needed;
}

INSTANTIATE_TEST_SUITE_P(WorldTable, EveryWorld, ::testing::ValuesIn(worldsWithLevels()),
                         [](const ::testing::TestParamInfo<World>& param) {
                             return std::string(param.param.entry->name);
                         });

TEST(AllWorlds, TheForestHasItsLevelsSoTheSuiteNeverRunsEmpty) {
    EXPECT_TRUE(hasLevels(progress::firstWorld));
}

// Between them the five worlds use every hazard kind, both cave men, all three
// pendulums, the carriers and the rhino mount. Until every world has its level
// folder there is nothing to hold the set against.
TEST(AllWorlds, BetweenThemUseEveryHazardKindCarrierAndMount) {
    std::set<std::string> seen;
    std::string missing;
    for (const WorldEntry& world : progress::worlds) {
        if (!hasLevels(world)) {
            missing += " " + std::string(world.name);
            continue;
        }
        std::string error;
        const game::levels::WorldLevels* loaded = Loaded::get().levels(world, error);
        ASSERT_NE(loaded, nullptr) << world.name << ": " << error;
        seen.merge(namesUsedBy(*loaded));
    }
    if (!missing.empty()) GTEST_SKIP() << "no level folder yet for:" << missing;
    for (const char* kind :
         {"ballMovement", "bananaMovement", "batMovement", "bearMovement", "bearMovement1", "caveManMovement",
          "caveManMovement1", "deathMovement", "dolphinMovement", "eagleMOvement", "fallingMovement", "fireMovement",
          "fireMovement1", "monkeyMovement", "raisingMovement", "rockMovement", "seagullMovement", "pendul", "pendul1",
          "pendul2", "boatMovement", "fallingboatMovement", "landMovement", "rhinoMovement"})
        EXPECT_TRUE(seen.contains(kind)) << kind << " is used by no world";
}

}  // namespace
