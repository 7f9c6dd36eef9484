// Tile pattern files: faults of the text named by file and line, faults of
// the content named by object path, and what a loaded pattern builds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "level_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene_file/load_error.h"
#include "world/levels/pattern_loader.h"

namespace {

using platform::scene_file::BuildContext;
using platform::scene_file::Kinds;
using platform::scene_file::LoadError;
using levels_test::Probe;

// For patterns that use no kinds. It is a named object because parse takes its kinds by reference
// and uses this one as the default.
const Kinds noKinds;

// Runs a pattern text through the loader under a fixed file name, which the tests look for in the
// errors. The default context has no sprites and no sounds, so the names of pictures and sounds
// are not looked up; a test that wants them checked passes its own context.
std::optional<game::levels::LoadedPattern> parse(const std::string& text, LoadError& error,
                                                 const Kinds& kinds = noKinds, BuildContext context = {}) {
    // Built at the first call and shared by the later ones, as parsing only reads it.
    static const platform::scene_file::ComponentRegistry registry = levels_test::testRegistry();
    return game::levels::parsePattern("tile_test.json", text, kinds, registry, context, error);
}

// One broken text and what its error must say. The line counts from 1, and the last field is a
// part of the message, not the whole of it.
struct TextFault {
    const char* what;
    // A std::string, unlike its neighbours, because the nesting case is put together from repeated
    // brackets at run time.
    std::string text;
    int line;
    const char* says;
};

TEST(PatternText, FaultsNameTheFileAndTheLine) {
    const TextFault faults[] = {
        {"a missing comma", "{\n  \"version\": 1\n  \"pattern\": {}\n}", 3, "not valid JSON"},
        {"a cut-off file", "{ \"version\": 1,\n  \"pattern\": {\n", 3, "not valid JSON"},
        {"a stray character", "{ \"version\": 1,\n\n\n  \"pattern\": { \"name\": @ } }", 4, "not valid JSON"},
        {"another version", "{\n\n  \"version\": 2,\n  \"pattern\": {} }", 3, "version 2 is not one this game reads"},
        {"a version as text", "{ \"pattern\": {},\n  \"version\": \"1\" }", 2, "is not one this game reads"},
        {"no version", "{ \"pattern\": {} }", 1, "no \"version\""},
        {"not an object", "[1, 2]", 1, "must be a JSON object"},
        {"an unknown top field", "{ \"version\": 1,\n \"pattern\": {},\n \"patern\": {} }", 3, "unknown field \"patern\""},
        {"no pattern", "{ \"version\": 1 }", 1, "no \"pattern\""},
        {"runaway nesting", "{ \"version\": 1, \"pattern\":\n" + std::string(100, '[') + std::string(100, ']') + "}", 2,
         "nested deeper"},
    };
    for (const TextFault& fault : faults) {
        // A fresh error for each case, so that nothing left by the one before can satisfy the
        // checks.
        LoadError error;
        EXPECT_FALSE(parse(fault.text, error)) << fault.what;
        EXPECT_EQ(error.file, "tile_test.json") << fault.what;
        EXPECT_EQ(error.line, fault.line) << fault.what << ": " << error.text();
        EXPECT_NE(error.text().find(fault.says), std::string::npos) << fault.what << ": " << error.text();
        // Searching backwards from position 0 can match only at the start, so this asks for the
        // prefix, for example "tile_test.json:3".
        EXPECT_EQ(error.text().rfind("tile_test.json:" + std::to_string(fault.line), 0), 0u) << error.text();
    }
}

TEST(PatternText, APositionIsCountedInLinesAndColumns) {
    const std::string text = "ab\ncd\n\nef";
    struct PositionCase {
        std::size_t byte;
        int line, column;
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {3, 2, 1}, {6, 3, 1}, {8, 4, 2}, {500, 4, 3}};
    for (const PositionCase& c : cases) {
        const platform::scene_file::TextPosition p = platform::scene_file::positionOfByte(text, c.byte);
        EXPECT_EQ(p.line, c.line) << c.byte;
        EXPECT_EQ(p.column, c.column) << c.byte;
    }
    EXPECT_EQ(platform::scene_file::lineOfKey("{\n\"a\": 1,\n \"version\": 3}", "version"), 3);
    // Lines start at 1, so 0 is free to mean that the key does not occur.
    EXPECT_EQ(platform::scene_file::lineOfKey("{}", "version"), 0);
}

// One pattern that is valid JSON but wrong in its content, with the object to be blamed. The path
// joins object names from the root down with slashes.
struct ContentFault {
    const char* what;
    const char* pattern;  // the value of "pattern"
    const char* path;
    const char* says;
};

// Each case breaks one rule, and the path must lead to the object that breaks it, not just to the
// pattern. An object without a name goes by its kind, as in "t/dragon". When two children share a
// name the second gets an index, as in "t/g[1]", so that the path still picks out one of them.
TEST(PatternContent, FaultsNameTheObjectPath) {
    const ContentFault faults[] = {
        {"an unknown component",
         R"({"name": "tile", "children": [{"name": "bear", "components": [{"type": "bearMovment"}]}]})", "tile/bear",
         "unknown component \"bearMovment\""},
        {"a misspelt field", R"({"name": "tile", "children": [{"name": "nut", "postion": [1, 2]}]})", "tile/nut",
         "unknown field \"postion\""},
        {"a misspelt setting", R"({"name": "tile", "components": [{"type": "Probe", "settings": {"sped": 3}}]})",
         "tile", "unknown setting \"sped\""},
        {"a setting of the wrong type", R"({"name": "t", "components": [{"type": "Probe", "settings": {"speed": "x"}}]})",
         "t", "\"speed\" must be a number"},
        {"a reference to nothing",
         R"({"name": "t", "children": [{"name": "a", "components": [{"type": "Probe", "settings": {"target": "b"}}]}]})",
         "t/a", "no object \"b\""},
        {"a collider of no size", R"({"name": "t", "colliders": [{"shape": "box", "size": [0, 1]}]})", "t",
         "greater than zero"},
        {"an unknown shape", R"({"name": "t", "colliders": [{"shape": "hexagon"}]})", "t", "unknown collider shape"},
        {"a body type", R"({"name": "t", "rigidbody": {"type": "floaty"}})", "t", "dynamic, kinematic or static"},
        {"a layer out of range", R"({"name": "t", "children": [{"name": "z", "layer": 32}]})", "t/z", "0 to 31"},
        {"a position that is no point", R"({"name": "t", "position": [1]})", "t", "\"position\" must be [x, y]"},
        {"a sprite outside the folder", R"({"name": "t", "sprite": "../secret.svg"})", "t", "not an SVG path"},
        {"an unknown kind", R"({"name": "t", "children": [{"kind": "dragon"}]})", "t/dragon", "no kind \"dragon\""},
        {"a repeat of none", R"({"name": "t", "children": [{"name": "n", "repeat": {"count": 0}}]})", "t/n",
         "repeat.count"},
        {"settings for a missing component", R"({"name": "t", "settings": {"Probe": {"speed": 1}}})", "t",
         "does not have"},
        {"two children of one name", R"({"name": "t", "children": [{"name": "g"}, {"name": "g", "tag": ""}]})",
         "t/g[1]", "\"tag\" must not be empty"},
        {"a colour", R"({"name": "t", "sprite": "a.svg", "color": "red"})", "t", "#rrggbb"},
    };
    for (const ContentFault& fault : faults) {
        LoadError error;
        // The wrapping is always correct, so the fault can come only from the pattern's own value.
        const std::string text = std::string("{ \"version\": 1, \"pattern\": ") + fault.pattern + " }";
        EXPECT_FALSE(parse(text, error)) << fault.what;
        EXPECT_EQ(error.objectPath, fault.path) << fault.what << ": " << error.text();
        EXPECT_NE(error.message.find(fault.says), std::string::npos) << fault.what << ": " << error.text();
        // Faults of content are found after the text has been read and carry no line: the file
        // name is followed directly by the object path.
        EXPECT_NE(error.text().find("tile_test.json: " + std::string(fault.path) + ": "), std::string::npos)
            << error.text();
    }
}

// Here a builds on b, b on c and c on a again, so following the chain would not end. Any of the
// three could be blamed, so the path is checked only for its "kinds/" prefix. The second text
// covers a chain that stops at a name nobody defined.
TEST(PatternContent, KindsThatBuildOnThemselvesAreRefused) {
    LoadError error;
    EXPECT_FALSE(game::levels::parseKinds("kinds.json", R"({"version": 1, "kinds": {
        "a": {"kind": "b"}, "b": {"kind": "c"}, "c": {"kind": "a"}}})", error));
    EXPECT_NE(error.message.find("builds on itself"), std::string::npos) << error.text();
    EXPECT_EQ(error.objectPath.rfind("kinds/", 0), 0u) << error.text();

    EXPECT_FALSE(game::levels::parseKinds("kinds.json", R"({"version": 1, "kinds": {"a": {"kind": "nope"}}})", error));
    EXPECT_NE(error.message.find("no kind \"nope\""), std::string::npos) << error.text();
}

// Two kinds, the second built on the first. "bigger" takes over the tag, layer, collider and
// component of "thing", and changes only the scale and one of the two Probe settings.
const char* const kindsText = R"({ "version": 1, "kinds": {
    "thing":  { "tag": "nut", "layer": 2, "sortingOrder": 4,
                "colliders": [ { "shape": "circle", "radius": 0.3, "trigger": true } ],
                "components": [ { "type": "Probe", "settings": { "speed": 2, "word": "base" } } ] },
    "bigger": { "kind": "thing", "scale": [2, 2], "settings": { "Probe": { "speed": 9 } } } } })";

// The literal needs its own delimiter: the text contains a closing bracket followed by a quote, in
// "row/nut (2)", which would end a plain raw string there. The root's position of [100, 100] is
// far from where the tests put their copies, so a position wrongly taken from the file would show.
const char* const patternText = R"json({ "version": 1, "pattern": {
    "name": "tile_probe", "position": [100, 100],
    "rigidbody": { "type": "kinematic", "gravityScale": 0 },
    "components": [ { "type": "Probe", "settings": { "target": "row/nut (2)" } } ],
    "children": [
      { "name": "row", "position": [1, -2], "children": [
          { "kind": "thing", "name": "nut", "position": [0, 0.5], "repeat": { "count": 3, "step": [1.5, 0] } } ] },
      { "kind": "bigger", "name": "big", "position": [6, 1], "rotation": 30, "settings": { "Probe": { "word": "own" } },
        "colliders": [ { "shape": "box", "size": [1, 2], "offset": [0, 1] },
                       { "shape": "capsule", "size": [0.5, 1.5], "direction": "horizontal", "trigger": true,
                         "enabled": false } ] },
      { "name": "hidden", "active": false, "components": [ { "type": "Probe" } ] },
      { "name": "looks", "sprite": "x.svg", "size": [3, 1], "color": "#ff000080", "flipX": true,
        "animator": "Animation/nut", "sound": { "name": "beep", "loop": true, "volume": 0.5 } }
    ] } })json";

// Goes from text to living objects: kinds first, since the pattern refers to them, then the
// pattern, then a copy in a running scene. The expected values combine what the kind gives, what
// the pattern changes and where the copy is placed.
TEST(PatternBuild, ACopyHasTheTreeTheFileDescribes) {
    LoadError error;
    const std::optional<Kinds> kinds = game::levels::parseKinds("kinds.json", kindsText, error);
    ASSERT_TRUE(kinds) << error.text();
    const auto loaded = parse(patternText, error, *kinds);
    ASSERT_TRUE(loaded) << error.text();
    EXPECT_EQ(loaded->name, "tile_probe");

    levels_test::TestEngine test;
    // Transform positions read from here on are in the world, so they include this offset of (12,
    // 5).
    const platform::Ref<platform::GameObject> made = test.scene().instantiate(loaded->prefab, {12.0f, 5.0f, 0.0f});
    ASSERT_TRUE(made);
    platform::GameObject& root = *made;
    EXPECT_EQ(root.transform().position(), platform::Vec3(12.0f, 5.0f, 0.0f));  // placed where the stream puts it
    auto* body = root.getComponent<platform::physics::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), platform::physics::BodyType::Kinematic);
    EXPECT_EQ(body->gravityScale(), 0.0f);

    // The repeat: three nuts, a step apart, each with the kind's fields.
    platform::Transform* row = root.transform().find("row");
    ASSERT_NE(row, nullptr);
    // The file lists one child; the repeat turns it into three.
    ASSERT_EQ(row->childCount(), 3u);
    // The first copy keeps the plain name and later ones are numbered from 1, so "nut (2)" is the
    // third. References in pattern files rely on this numbering.
    const char* names[] = {"nut", "nut (1)", "nut (2)"};
    for (std::size_t i = 0; i < 3; ++i) {
        platform::GameObject& nut = row->child(i).gameObject();
        EXPECT_EQ(nut.name(), names[i]);
        EXPECT_EQ(nut.tag(), "nut");
        EXPECT_EQ(nut.layer(), 2);
        // Copy's place, plus the row's 1, plus a step of 1.5 for each nut before it: 13, 14.5 and
        // 16.
        EXPECT_FLOAT_EQ(nut.transform().position().x, 12.0f + 1.0f + 1.5f * static_cast<float>(i));
        // The row lies 2 below the root and the nut 0.5 above the row, which gives 3.5 for each of
        // the three.
        EXPECT_FLOAT_EQ(nut.transform().position().y, 5.0f - 2.0f + 0.5f);
        auto* circle = nut.getComponent<platform::physics::CircleCollider2D>();
        ASSERT_NE(circle, nullptr);
        EXPECT_TRUE(circle->isTrigger());
        EXPECT_FLOAT_EQ(circle->radius(), 0.3f);
        // The kind names no picture; its sorting order alone is enough to bring a renderer.
        ASSERT_NE(nut.getComponent<platform::render::SpriteRenderer>(), nullptr);
        EXPECT_EQ(nut.getComponent<platform::render::SpriteRenderer>()->sortingOrder(), 4);
        ASSERT_NE(nut.getComponent<Probe>(), nullptr);
        // Comes from the kind. The factory's fallback would be 5, so 2 shows that the kind's
        // settings reached each repeated copy.
        EXPECT_EQ(nut.getComponent<Probe>()->speed, 2.0f);
    }
    // The root's reference names the third nut of this copy.
    ASSERT_NE(root.getComponent<Probe>(), nullptr);
    // Compares addresses, not names, so a reference to an equally named object elsewhere would
    // fail.
    EXPECT_EQ(root.getComponent<Probe>()->target.get(), &row->child(2).gameObject());

    // A kind built on a kind, its settings changed twice, its colliders replaced.
    platform::GameObject& big = root.transform().find("big")->gameObject();
    EXPECT_EQ(big.tag(), "nut");
    // The file gives two numbers for the scale; z stays 1.
    EXPECT_EQ(big.transform().localScale(), platform::Vec3(2.0f, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(big.transform().localRotation(), 30.0f);
    // Settings merge one by one along the chain: "thing" says 2, "bigger" puts 9 over it, and the
    // pattern leaves it alone.
    EXPECT_EQ(big.getComponent<Probe>()->speed, 9.0f);
    // The other setting is changed a level later: "base" from "thing" passes through "bigger"
    // untouched and is replaced by the pattern's own word.
    EXPECT_EQ(big.getComponent<Probe>()->word, "own");
    // Unlike settings, colliders do not merge: an object that lists its own loses the inherited
    // ones, so the circle from "thing" must be gone.
    EXPECT_EQ(big.getComponent<platform::physics::CircleCollider2D>(), nullptr);
    auto* box = big.getComponent<platform::physics::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), platform::Vec2(1.0f, 2.0f));
    EXPECT_EQ(box->offset(), platform::Vec2(0.0f, 1.0f));
    // The file says nothing about a trigger here, so this also fixes the default: a collider is
    // solid unless told otherwise.
    EXPECT_FALSE(box->isTrigger());
    auto* capsule = big.getComponent<platform::physics::CapsuleCollider2D>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction(), platform::physics::CapsuleDirection::Horizontal);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_FALSE(capsule->enabled()) << "a capsule can wait switched off until the game turns it on";
    // Being switched off belongs to the single collider, so the box on the same object stays on.
    EXPECT_TRUE(box->enabled());

    // Built hidden: its component waits to be created until it is shown.
    platform::GameObject& hidden = root.transform().find("hidden")->gameObject();
    // The object can still be found by name while it is inactive.
    EXPECT_FALSE(hidden.activeSelf());

    platform::GameObject& looks = root.transform().find("looks")->gameObject();
    auto* renderer = looks.getComponent<platform::render::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->size(), platform::Vec2(3.0f, 1.0f));
    EXPECT_TRUE(renderer->flipX());
    EXPECT_NEAR(renderer->color().r, 1.0f, 1e-6);
    // The last two digits of the colour are its alpha: hexadecimal 80 is 128, and 128 of 255 is
    // about 0.5.
    EXPECT_NEAR(renderer->color().a, 128.0f / 255.0f, 1e-6);
    ASSERT_NE(looks.getComponent<platform::render::Animator>(), nullptr);
    auto* sound = looks.getComponent<platform::audio::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->loop);
    EXPECT_FLOAT_EQ(sound->volume, 0.5f);
}

// Loading must have no side effects in the game, and copies must not share objects. The counter in
// Probe shows the first, the addresses of the targets show the second.
TEST(PatternBuild, LoadingCreatesNoComponentAndEveryCopyIsItsOwn) {
    LoadError error;
    const std::optional<Kinds> kinds = game::levels::parseKinds("kinds.json", kindsText, error);
    ASSERT_TRUE(kinds);
    // The counter is static and keeps counting across tests in the same process, so it is set back
    // before the part that is measured.
    Probe::awakeCount = 0;
    const auto loaded = parse(patternText, error, *kinds);
    ASSERT_TRUE(loaded) << error.text();
    EXPECT_EQ(Probe::awakeCount, 0) << "the trial copy at load time must stay hidden";

    levels_test::TestEngine test;
    const auto first = test.scene().instantiate(loaded->prefab, {0.0f, 0.0f, 0.0f});
    // Taken before the second copy is made, so it holds the count of the first copy alone.
    const int perCopy = Probe::awakeCount;
    EXPECT_EQ(perCopy, 5);  // root, three nuts, big; not the hidden one
    const auto second = test.scene().instantiate(loaded->prefab, {30.0f, 0.0f, 0.0f});
    // The second copy wakes as many components as the first, and making it does not wake the first
    // one's again.
    EXPECT_EQ(Probe::awakeCount, 2 * perCopy);
    // Both copies are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(first && second);
    platform::GameObject* secondTarget = second->getComponent<Probe>()->target.get();
    ASSERT_NE(secondTarget, nullptr);
    // A target inside the second copy shows that the reference was resolved anew for it and not
    // carried over from the prefab or from the first copy.
    EXPECT_TRUE(secondTarget->transform().isChildOf(second->transform()));
    EXPECT_NE(secondTarget, first->getComponent<Probe>()->target.get());
}

// The same pattern text can load or fail depending on the context: once a sound bank is given,
// each sound name has to be in it.
TEST(PatternBuild, MissingPicturesAndSoundsAreLoadErrorsWhenTheGameHasThem) {
    // The context holds only a pointer to the bank, so the bank is declared first and lives to the
    // end of the test.
    platform::audio::SoundBank bank;
    ASSERT_TRUE(bank.loadText(R"({"version": 1, "sounds": {"beep": {"notes": [
        {"wave": "square", "start": 0, "length": 0.05, "hz": [440, 440], "volume": 0.3}]}}})", "test-sounds"));
    BuildContext withSounds;
    withSounds.sounds = &bank;
    LoadError error;
    const auto ok = parse(R"({"version": 1, "pattern": {"name": "t", "sound": "beep"}})", error, noKinds, withSounds);
    ASSERT_TRUE(ok) << error.text();
    levels_test::TestEngine test;
    const auto made = test.scene().instantiate(ok->prefab, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(made);
    const auto* source = made->getComponent<platform::audio::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Without a bank a source could be built from the name alone; with one, the clip itself must
    // be attached.
    EXPECT_NE(source->clip, nullptr);

    EXPECT_FALSE(parse(R"({"version": 1, "pattern": {"name": "t", "children": [{"name": "s", "sound": "boop"}]}})",
                       error, noKinds, withSounds));
    // The sound is on a child, and the error names that child instead of the root.
    EXPECT_EQ(error.objectPath, "t/s");
    EXPECT_NE(error.message.find("no sound \"boop\""), std::string::npos) << error.text();
}

// Uses loadPattern, which opens the file itself, where the other tests hand over text. The failure
// has to come back through the return value and the error, with the path exactly as it was given.
TEST(PatternBuild, AFileOnDiskThatCannotBeReadIsAnErrorNotACrash) {
    static const platform::scene_file::ComponentRegistry registry = levels_test::testRegistry();
    LoadError error;
    EXPECT_FALSE(game::levels::loadPattern("/nonexistent/tile.json", noKinds, registry, {}, error));
    EXPECT_EQ(error.file, "/nonexistent/tile.json");
    EXPECT_NE(error.message.find("cannot read"), std::string::npos) << error.text();
}

}  // namespace
