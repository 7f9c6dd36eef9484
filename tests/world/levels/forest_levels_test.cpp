// The forest's level files as the game loads them: every file reads, every
// component name is registered, every picture and sound exists, and the
// patterns are built so that any two of them join seamlessly.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/audio/sound_bank.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/component_registry.h"
#include "world/levels/runner_body.h"
#include "world/levels/world_levels.h"
#include "world/world_components.h"

namespace {

namespace fs = std::filesystem;
using platform::scene_file::ObjectSpec;

fs::path assets() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }

// The level files name components of both the engine and the game, so both sets have to be
// registered before a pattern is read.
platform::scene_file::ComponentRegistry gameRegistry() {
    platform::scene_file::ComponentRegistry registry;
    platform::scene_file::registerEngineComponents(registry);
    game::registerWorldComponents(registry);
    return registry;
}

// Loads the forest once for the whole suite and hands it to the tests read-only, so no test can
// change what the next one sees.
class ForestLevels : public ::testing::Test {
protected:
    // The order matters: the context holds pointers to the sprites and sounds, so both must exist
    // before the levels load. With them set, a picture or sound that a pattern names but the game
    // lacks fails the load here, and the error text says where.
    static void SetUpTestSuite() {
        sounds_ = new platform::audio::SoundBank();
        ASSERT_TRUE(sounds_->loadFile(assets() / "sounds/effects.json"));
        sprites_ = new platform::render::SpriteLibrary(assets() / "sprites");
        registry_ = new platform::scene_file::ComponentRegistry(gameRegistry());
        platform::scene_file::BuildContext context;
        context.sprites = sprites_;
        context.sounds = sounds_;
        platform::scene_file::LoadError error;
        auto loaded = game::levels::loadWorldLevels(assets() / "levels/forest", *registry_, context, error);
        ASSERT_TRUE(loaded) << error.text();
        levels_ = new game::levels::WorldLevels(std::move(*loaded));
    }
    // Goes in reverse order of creation, so the registry, sprites and sounds are still there while
    // the levels that were loaded with them are destroyed.
    static void TearDownTestSuite() {
        delete levels_;
        delete registry_;
        delete sprites_;
        delete sounds_;
    }
    static const game::levels::WorldLevels& levels() { return *levels_; }

private:
    inline static platform::audio::SoundBank* sounds_ = nullptr;
    inline static platform::render::SpriteLibrary* sprites_ = nullptr;
    inline static platform::scene_file::ComponentRegistry* registry_ = nullptr;
    inline static game::levels::WorldLevels* levels_ = nullptr;
};

// The stretches of ground directly below a pattern's root: [left, right] at their top.
struct Stretch {
    float left, right, top;
};

// Works in the pattern's own coordinates and looks at direct children alone. Each solid box is
// taken as centred on its child: a child at (5, -1) with a box of size [10, 2] gives the stretch
// from 0 to 10 with its top at 0.
std::vector<Stretch> groundOf(const ObjectSpec& root) {
    std::vector<Stretch> out;
    for (const ObjectSpec& child : root.children) {
        if (child.tag != "Ground" || !child.name.starts_with("Ground")) continue;
        for (const auto& part : child.engineParts) {
            // A ground piece may also carry a trigger box, which holds nobody up and would give a
            // false top.
            if (part.type != "BoxCollider2D" || part.settings.value("trigger", false)) continue;
            const float w = part.settings["size"][0].get<float>();
            const float h = part.settings["size"][1].get<float>();
            out.push_back({child.position.x - w / 2, child.position.x + w / 2, child.position.y + h / 2});
        }
    }
    return out;
}

// The result points into the given root and is valid as long as that root is; it is null when no
// direct child has the tag.
const ObjectSpec* endMarkerOf(const ObjectSpec& root) {
    for (const ObjectSpec& child : root.children)
        if (child.tag == "tileEnd") return &child;
    return nullptr;
}

TEST_F(ForestLevels, TheWorldHasSixPatternsTheFirstStartPairAndItsScene) {
    EXPECT_EQ(levels().scene, "mainJungle");
    EXPECT_EQ(levels().music, "music_forest");
    ASSERT_EQ(levels().patterns.size(), 6u);
    ASSERT_EQ(levels().firstStart.size(), 2u);
    EXPECT_EQ(levels().firstStart[0].name, "tile_meadow");
    EXPECT_EQ(levels().firstStart[1].name, "tile_intro");
    // Seven distinct patterns: slot 0's file is the regular occupant, which the run puts there anyway.
    EXPECT_EQ(levels().distinctPatterns().size(), 7u);
    // Collects the tags of the scene's fixed objects, which stand beside the patterns and are not
    // part of them.
    std::set<std::string> tags;
    for (const auto& object : levels().objects) tags.insert(object->tag);
    for (const char* needed : {"nutIntial", "nutInital2", "deathPoint", "deathPointEndTile", "Ground"})
        EXPECT_TRUE(tags.contains(needed)) << needed;
}

TEST_F(ForestLevels, EveryPatternJoinsTheNextOneFlatAtTheSameHeight) {
    // The ground's height is given in world coordinates while children are placed relative to
    // their root, so the root's own height is taken off before comparing.
    const float top = game::levels::groundTop - game::levels::patternRootY;
    for (const game::levels::LoadedPattern* pattern : levels().distinctPatterns()) {
        const ObjectSpec& root = *pattern->spec;
        const ObjectSpec* end = endMarkerOf(root);
        ASSERT_NE(end, nullptr) << pattern->name << " has no end marker";
        // The marker's x is the pattern's length, as the root is at x 0 in these coordinates.
        const float length = end->position.x;
        const std::vector<Stretch> ground = groundOf(root);
        ASSERT_FALSE(ground.empty()) << pattern->name;
        // One suitable stretch at each end is enough, so the flags gather over the loop and are
        // checked after it.
        bool startsFlat = false;
        bool endsFlat = false;
        for (const Stretch& s : ground) {
            // Reaching back under the pattern before it, and 4 m of flat run-in, a step
            // lower than the ground it comes from, so the runner's foot box steps down
            // onto it instead of catching on its edge.
            const bool runIn = s.left <= -2.9f && s.right >= 4.0f;
            // For example, a stretch from -3 to 6 is a run-in, since -3 is below -2.9 and 6 is
            // above 4. One from 0 to 6 is not, because it does not reach back under the pattern
            // before.
            startsFlat = startsFlat || runIn;
            // The tolerance of 0.001 is far smaller than the step of 0.02, so a run-in at full
            // height fails just as an ordinary stretch at the lowered height does.
            EXPECT_NEAR(s.top, runIn ? top - 0.02f : top, 1e-3) << pattern->name << ": a stretch of ground off its height";
            // Flat from 4 m before the end to past it, for the pattern after it to reach under.
            endsFlat = endsFlat || (s.left <= length - 4.0f && s.right >= length);
        }
        EXPECT_TRUE(startsFlat) << pattern->name;
        // With a length of 30, a stretch from 24 to 34 passes: it begins before 26 and reaches
        // beyond 30.
        EXPECT_TRUE(endsFlat) << pattern->name;
        // The first component is the one checked, so putting another before it in a pattern file
        // fails here.
        EXPECT_EQ(root.components.front().type, "tileSpeed") << pattern->name;
    }
}

TEST_F(ForestLevels, ThePatternsCarryTheForestsHazardsAndPickUps) {
    // Tags and component types go into the same set, so one list of names can ask for both.
    std::set<std::string> seen;
    for (const game::levels::LoadedPattern* pattern : levels().distinctPatterns()) {
        // The visitor calls itself for the children, and a plain lambda has no name to call itself
        // by; hence the std::function, captured by reference.
        std::function<void(const ObjectSpec&)> visit = [&](const ObjectSpec& o) {
            seen.insert(o.tag);
            for (const auto& c : o.components) seen.insert(c.type);
            for (const ObjectSpec& child : o.children) visit(child);
        };
        visit(*pattern->spec);
    }
    for (const char* needed : {"nut", "jewel", "magnet", "superPower", "bear", "bat", "eagle", "banana", "land",
                               "bearMovement", "bearMovement1", "batMovement", "eagleMOvement", "monkeyMovement",
                               "bananaMovement", "fallingMovement", "raisingMovement", "landMovement"})
        EXPECT_TRUE(seen.contains(needed)) << needed;
}

TEST_F(ForestLevels, EveryHazardIsLethalAndEveryPickUpIsATrigger) {
    for (const game::levels::LoadedPattern* pattern : levels().distinctPatterns()) {
        // Objects with other tags are passed over, but their children are still visited, so a
        // hazard nested under a plain holder is checked too.
        std::function<void(const ObjectSpec&)> visit = [&](const ObjectSpec& o) {
            const bool hazard = o.tag == "bear" || o.tag == "bat" || o.tag == "eagle" || o.tag == "banana";
            const bool pickUp = o.tag == "nut" || o.tag == "jewel" || o.tag == "magnet" || o.tag == "superPower";
            if (hazard || pickUp) {
                bool trigger = false;
                // Stays at -1 when the object has no sprite renderer, so a hazard without one
                // fails the check below. A renderer that gives no sorting order counts as 0 and
                // fails as well.
                int order = -1;
                for (const auto& part : o.engineParts) {
                    // One trigger among several colliders is enough.
                    if (part.type.ends_with("Collider2D")) trigger = trigger || part.settings.value("trigger", false);
                    if (part.type == "SpriteRenderer") order = part.settings.value("sortingOrder", 0);
                }
                EXPECT_TRUE(trigger) << o.path;
                if (hazard) {
                    EXPECT_EQ(order, 3) << o.path << ": a hazard hurts only at sorting order 3";
                }
            }
            for (const ObjectSpec& child : o.children) visit(child);
        };
        visit(*pattern->spec);
    }
}

}  // namespace
