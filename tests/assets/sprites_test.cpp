// Every picture under assets/sprites loads with the engine's sprite loader, stays
// inside what the SVG rasteriser draws, and has the size docs/ART.md gives its kind.

#include "art_files.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using platform::render::Sprite;

namespace {

// Width and height in SVG pixels, the unit that `pixelWidth` and `pixelHeight` are compared in.
struct Size {
    float w = 0.0f;
    float h = 0.0f;
};

// The sizes of docs/ART.md, first match wins. Prefix and suffix of the path.
struct SizeRule {
    // Matched against the path below the sprites folder, with forward slashes. A prefix need not
    // end at a name's end: "forest/bear" covers the resting bear's pictures as well.
    const char* prefix;
    const char* suffix;
    Size size;
};
// A narrower prefix has to stand before a wider one that also matches. "beach/sandcastle.svg"
// starts with "beach/sand" too, and if that rule came first the castle would be held to 400 by 200
// instead of 160 by 120. The same goes for the icons before the other character pictures, the
// ground edges before the ground, and the continue button before the other HUD buttons.
const SizeRule sizeRules[] = {
    {"characters/", "/icon.svg", {128, 128}},
    {"countries/", ".svg", {640, 480}},
    {"characters/", ".svg", {120, 120}},
    {"animals/rhino/", ".svg", {380, 300}},
    {"animals/camel/", ".svg", {350, 300}},
    {"animals/horse/", ".svg", {330, 260}},
    {"pickups/nut_", ".svg", {64, 64}},
    {"pickups/jewel", ".svg", {64, 64}},
    {"pickups/magnet", ".svg", {80, 80}},
    {"pickups/super_power", ".svg", {96, 96}},
    {"effects/dizzy_", ".svg", {160, 70}},
    {"effects/super_aura", ".svg", {220, 220}},
    {"effects/magnet_field", ".svg", {240, 240}},
    {"effects/sparkle", ".svg", {48, 48}},
    {"hud/icon_", ".svg", {128, 128}},
    {"hud/indicator_back_", ".svg", {260, 110}},
    {"hud/indicator_", ".svg", {96, 96}},
    {"hud/button_continue", ".svg", {400, 140}},
    {"hud/button_watch_video", ".svg", {400, 140}},
    {"hud/button_", ".svg", {140, 140}},
    {"hud/counter_back", ".svg", {340, 96}},
    {"hud/spinner_", ".svg", {128, 128}},
    {"panels/button_", ".svg", {400, 140}},
    {"panels/panel_large", ".svg", {1000, 700}},
    {"panels/panel_small", ".svg", {760, 520}},
    {"panels/ribbon", ".svg", {760, 150}},
    {"hub/world_", ".svg", {400, 300}},
    {"hub/extra_", ".svg", {160, 160}},
    {"hub/lock", ".svg", {120, 120}},
    {"hub/turf", ".svg", {400, 150}},
    {"panels/challenge_panel", ".svg", {640, 160}},
    {"panels/text_field", ".svg", {640, 110}},
    {"panels/progress_", ".svg", {520, 48}},
    {"panels/new_record", ".svg", {440, 280}},
    {"ranks/no", ".svg", {128, 160}},
    {"shop/", ".svg", {128, 128}},
    {"forest/ground_edge_", ".svg", {80, 240}},
    {"forest/ground", ".svg", {400, 200}},
    {"forest/grass_edge", ".svg", {400, 80}},
    {"forest/land_piece", ".svg", {300, 110}},
    {"forest/falling_platform", ".svg", {280, 90}},
    {"forest/rising_platform", ".svg", {220, 90}},
    {"forest/tree_oak", ".svg", {360, 560}},
    {"forest/tree_pine", ".svg", {260, 560}},
    {"forest/bush", ".svg", {220, 120}},
    {"forest/bg_", ".svg", {2400, 1000}},
    {"forest/sky", ".svg", {2400, 1000}},
    {"forest/trunks", ".svg", {2400, 1000}},
    {"forest/cloud_", ".svg", {325, 175}},
    {"forest/crown_", ".svg", {350, 450}},
    {"forest/bear", ".svg", {200, 140}},
    {"forest/bat", ".svg", {130, 90}},
    {"forest/eagle", ".svg", {220, 130}},
    {"forest/monkey", ".svg", {130, 130}},
    {"forest/banana", ".svg", {64, 64}},
    {"pharaoh/ground_edge_", ".svg", {80, 240}},
    {"pharaoh/ground", ".svg", {400, 200}},
    {"pharaoh/sand_edge", ".svg", {400, 80}},
    {"pharaoh/ledge", ".svg", {300, 110}},
    {"pharaoh/falling_platform", ".svg", {280, 90}},
    {"pharaoh/rising_platform", ".svg", {220, 90}},
    {"pharaoh/palm", ".svg", {300, 560}},
    {"pharaoh/obelisk", ".svg", {120, 500}},
    {"pharaoh/urn", ".svg", {70, 90}},
    {"pharaoh/brazier", ".svg", {80, 70}},
    {"pharaoh/chain", ".svg", {24, 380}},
    {"pharaoh/bg_", ".svg", {2400, 1000}},
    {"pharaoh/ball_", ".svg", {90, 90}},
    {"pharaoh/flame_", ".svg", {60, 90}},
    {"pharaoh/axe_", ".svg", {120, 80}},
    {"ice/ground_edge_", ".svg", {80, 240}},
    {"ice/ground", ".svg", {400, 200}},
    {"ice/snow_edge", ".svg", {400, 80}},
    {"ice/floe", ".svg", {300, 110}},
    {"ice/ledge", ".svg", {300, 110}},
    {"ice/icicle_shelf_", ".svg", {280, 90}},
    {"ice/pine", ".svg", {260, 560}},
    {"ice/igloo", ".svg", {300, 170}},
    {"ice/crystal", ".svg", {120, 130}},
    {"ice/bg_", ".svg", {2400, 1000}},
    {"ice/polar_bear_", ".svg", {200, 140}},
    {"ice/eagle_", ".svg", {220, 130}},
    {"ice/snow_spray_", ".svg", {400, 300}},
    {"beach/sand_edge_", ".svg", {80, 240}},
    {"beach/sand_top", ".svg", {400, 80}},
    {"beach/sandcastle", ".svg", {160, 120}},
    {"beach/sand", ".svg", {400, 200}},
    {"beach/boat", ".svg", {300, 110}},
    {"beach/raft", ".svg", {280, 90}},
    {"beach/palm", ".svg", {360, 560}},
    {"beach/parasol", ".svg", {200, 240}},
    {"beach/bg_", ".svg", {2400, 1000}},
    {"beach/crab_", ".svg", {120, 80}},
    {"beach/seagull_", ".svg", {130, 90}},
    {"beach/dolphin_", ".svg", {180, 110}},
    {"cave/rock_edge_", ".svg", {80, 240}},
    {"cave/rock_top", ".svg", {400, 80}},
    {"cave/rock", ".svg", {400, 200}},
    {"cave/stalagmite", ".svg", {200, 320}},
    {"cave/crystals", ".svg", {120, 120}},
    {"cave/torch_", ".svg", {80, 200}},
    {"cave/bg_", ".svg", {2400, 1000}},
    {"cave/caveman_", ".svg", {140, 160}},
    {"cave/bat_", ".svg", {130, 90}},
    {"cave/boulder_", ".svg", {140, 140}},
    {"cave/spikes_", ".svg", {200, 80}},
    {"cave/fireball_", ".svg", {90, 90}},
};

// These pictures have no rule in the table, so the size test passes over them. The other tests
// that walk all the pictures still include them.
bool isEngineArt(std::string_view path) { return path.starts_with("engine/"); }

// Walks the rules from the top and returns the size of the first that fits both ends of the path.
// A path without a rule gives no size, which the size test treats as a failure, so a new kind of
// picture needs a new row.
std::optional<Size> expectedSize(std::string_view path) {
    for (const SizeRule& rule : sizeRules) {
        if (path.starts_with(rule.prefix) && path.ends_with(rule.suffix)) return rule.size;
    }
    return std::nullopt;
}

}  // namespace

TEST(Sprites, EveryPictureLoadsWithTheEngineLoader) {
    const auto paths = art_test::spritePaths();
    // Without this, an empty or wrong folder would give no paths, and the loop below would pass
    // without having looked at anything.
    ASSERT_GT(paths.size(), 100u) << "the game's art is missing from " << art_test::spritesDir();
    for (const std::string& path : paths) {
        // A new capture for each picture, so the lines shown with a failure belong to that picture
        // alone.
        platform::log::Capture capture;
        const auto sprite = Sprite::load(art_test::spritesDir() / path, path);
        std::string logged;
        for (const std::string& line : capture.lines()) logged += line + "\n";
        // Not fatal, so one run names all the pictures that fail to load; the `if` below then
        // keeps a missing sprite from being read.
        EXPECT_TRUE(sprite) << path << ": " << logged;
        if (sprite) {
            EXPECT_GT(sprite->pixelWidth(), 0.0f) << path;
            EXPECT_GT(sprite->pixelHeight(), 0.0f) << path;
        }
    }
}

TEST(Sprites, EachKindHasTheSizeOfTheStyleGuide) {
    for (const std::string& path : art_test::spritePaths()) {
        if (isEngineArt(path)) continue;
        const auto size = expectedSize(path);
        // Fatal, because the comparisons below read the size. The test ends at the first picture
        // without a rule, and later pictures are checked once that one has its row.
        ASSERT_TRUE(size) << path << ": a kind of picture docs/ART.md gives no size for";
        const auto sprite = Sprite::load(art_test::spritesDir() / path, path);
        ASSERT_TRUE(sprite) << path;
        // Compared with a tolerance of a few rounding steps, which leaves no room for a picture
        // that is even one pixel off.
        EXPECT_FLOAT_EQ(sprite->pixelWidth(), size->w) << path;
        EXPECT_FLOAT_EQ(sprite->pixelHeight(), size->h) << path;
    }
}

TEST(Sprites, ThePlayerAndTheRhinoAreRoughlyTheirWorldSize) {
    // 100 SVG px to the metre: a runner is 1.2 m, the rhino 3.8 x 3 m like its ride collider.
    const auto runner = Sprite::load(art_test::spritesDir() / "characters/squirrel/stand.svg");
    // One frame stands for the whole kind, as the size test holds all the rhino's pictures to the
    // same 380 by 300.
    const auto rhino = Sprite::load(art_test::spritesDir() / "animals/rhino/run_0.svg");
    ASSERT_TRUE(runner);
    ASSERT_TRUE(rhino);
    // The runner's 120 pixels divided by 100 make 1.2. Together with the size table this pins the
    // scale: a change of pixels per metre fails here even while the pixel sizes still match.
    EXPECT_FLOAT_EQ(runner->unitWidth(), 1.2f);
    EXPECT_FLOAT_EQ(runner->unitHeight(), 1.2f);
    EXPECT_FLOAT_EQ(rhino->unitWidth(), 3.8f);
    EXPECT_FLOAT_EQ(rhino->unitHeight(), 3.0f);
}

// Looks for 9 files for each of 4 runners, 36 in all. Existence is enough here, because the load
// test already covers whatever lies in the folder; what that test cannot notice is a picture that
// is absent.
TEST(Sprites, EveryRunnerHasItsWholeSet) {
    const char* runners[] = {"squirrel", "chipmunk", "fox", "raccoon"};
    const char* files[] = {"run_0.svg", "run_1.svg", "run_2.svg", "run_3.svg", "jump_0.svg",
                           "jump_1.svg", "stand.svg", "death.svg", "icon.svg"};
    for (const char* runner : runners) {
        for (const char* file : files) {
            const auto path = art_test::spritesDir() / "characters" / runner / file;
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        }
    }
}

// The rasteriser silently skips what it does not know, so a picture using it would
// lose parts without an error: text, filters, masks, clipping, stylesheets, <use>,
// embedded images and patterns.
TEST(Sprites, StayInsideWhatTheRasteriserDraws) {
    // Searched for as plain text, without parsing the SVG. An opening such as "<text" therefore
    // also finds longer element names that begin with it, and a name inside an SVG comment counts
    // as well. "class=" is listed because a class has its effect through a stylesheet.
    const char* unsupported[] = {"<text", "<filter", "<mask", "<clipPath", "<style", "<use", "<image",
                                 "<pattern", "class=", "<foreignObject", "<symbol"};
    for (const std::string& path : art_test::spritePaths()) {
        const std::string text = art_test::readFile(art_test::spritesDir() / path);
        // An empty text contains none of the names and would pass the search below unnoticed.
        ASSERT_FALSE(text.empty()) << path;
        for (const char* element : unsupported) {
            EXPECT_EQ(text.find(element), std::string::npos) << path << " uses " << element;
        }
    }
}

// In a gradient sized to its shape (the default), the rasteriser reads a plain
// fraction such as cx="0.3" as 0.3 pixels, so the gradient collapses to its last
// colour; the art writes these as percentages.
namespace {

// "0.3", ".5" or "1": a fraction without a unit.
bool isPlainFraction(std::string_view value) {
    // The one whole number that counts: as a fraction it means the full width or height of the
    // shape.
    if (value == "1") return true;
    // Takes off a single leading zero so that "0.3" and ".3" are judged alike. A lone "0" becomes
    // empty and is refused on the next line, which is harmless to allow since zero is the same
    // place in either unit.
    if (!value.empty() && value.front() == '0') value.remove_prefix(1);
    if (value.size() < 2 || value.front() != '.') return false;
    // Digits must follow to the end, so a unit makes the difference: "0.3" counts as a plain
    // fraction, while "0.3%" does not.
    return std::all_of(value.begin() + 1, value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The gradient opening tags of an SVG text.
std::vector<std::string> gradientTags(const std::string& text) {
    std::vector<std::string> tags;
    // One pass for each kind of gradient, so the result has the radial tags first and the linear
    // ones after them, not the order of the file.
    for (const std::string_view opener : {"<radialGradient", "<linearGradient"}) {
        for (std::size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at + 1)) {
            const std::size_t end = text.find('>', at);
            if (end == std::string::npos) break;
            // The tag runs from its "<" to the first ">", both included. The colour stops inside
            // the gradient stay out, so their own attributes cannot be mistaken for coordinates.
            tags.push_back(text.substr(at, end - at + 1));
        }
    }
    return tags;
}

}  // namespace

TEST(Sprites, ShapeSizedGradientsUsePercentages) {
    const char* coordinates[] = {"cx", "cy", "r", "fx", "fy", "x1", "y1", "x2", "y2"};
    for (const std::string& path : art_test::spritePaths()) {
        const std::string text = art_test::readFile(art_test::spritesDir() / path);
        for (const std::string& tag : gradientTags(text)) {
            // With this setting the coordinates are in the drawing's own units, where a plain
            // number is the right way to write them.
            if (tag.find("userSpaceOnUse") != std::string::npos) continue;
            for (const char* name : coordinates) {
                // The space in front and the quote behind make the name match as a whole. Without
                // the space, "r" would also be found at the end of any attribute name that
                // finishes in that letter.
                const std::string attribute = std::string(" ") + name + "=\"";
                const std::size_t at = tag.find(attribute);
                // An attribute that is left out takes its default, so there is no written value to
                // judge.
                if (at == std::string::npos) continue;
                // In `<radialGradient cx="0.3">` the attribute is found at 15 and is 5 characters
                // long, so the value starts at 20, the closing quote is at 23, and "0.3" is what
                // gets judged.
                const std::size_t valueStart = at + attribute.size();
                const std::size_t valueEnd = tag.find('"', valueStart);
                if (valueEnd == std::string::npos) continue;
                EXPECT_FALSE(isPlainFraction(std::string_view(tag).substr(valueStart, valueEnd - valueStart)))
                    << path << ": " << tag;
            }
        }
    }
}
