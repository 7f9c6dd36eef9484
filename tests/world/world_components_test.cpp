// The world's components as the tile pattern files name them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "world/backgrounds/scrolling_background.h"
#include "world/carriers/fallingboat_movement.h"
#include "world/hazards/hazard_members.h"
#include "platform/scene_file/component_registry.h"
#include "world/world_components.h"

namespace {

using nlohmann::json;
using platform::GameObject;

class WorldComponentsTest : public ::testing::Test {
protected:
    WorldComponentsTest() {
        game::registerWorldComponents(registry);
        // The scene has to be added before it can be loaded. Its builder is empty, so it holds
        // only what a test creates.
        engine.scenes().add("patterns", [](platform::Scene&) {});
        engine.scenes().load("patterns");
    }
    ~WorldComponentsTest() override { engine.shutdown(); }

    // An object that stays hidden, as the loader's trial copy does: no created callbacks.
    GameObject& hiddenObject(const char* name) {
        GameObject& o = engine.activeScene()->createObject(name);
        o.setActive(false);
        return o;
    }
    void buildWith(const char* type, GameObject& object, const json& settings) {
        const auto* factory = registry.find(type);
        // ASSERT needs a function returning void, and on failure it leaves this helper only, not
        // the test that called it. It also guards the call through the pointer below.
        ASSERT_NE(factory, nullptr) << type;
        (*factory)(object, settings, platform::scene_file::BuildContext{});
    }

    platform::scene_file::ComponentRegistry registry;
    platform::Engine engine{{.headless = true, .seed = 1}};
};

TEST_F(WorldComponentsTest, EveryComponentIsRegisteredUnderItsOwnName) {
    const char* names[] = {"tileSpeed",       "landMovement",     "boatMovement",       "fallingboatMovement",
                           "tileEndCheck",    "tileEndCheckDestroy", "unloadThis",      "nuts",
                           "jewel",           "magnetScript",     "ballMovement",       "bananaMovement",
                           "batMovement",     "bearMovement",     "bearMovement1",      "caveManMovement",
                           "caveManMovement1", "deathMovement",   "dolphinMovement",    "eagleMOvement",
                           "fallingMovement", "fireMovement",     "fireMovement1",      "monkeyMovement",
                           "raisingMovement", "rockMovement",     "seagullMovement",    "pendul",
                           "pendul1",         "pendul2",          "rhinoMovement",      "destroyObstacle",
                           "stopBoat",        "scrollingBackground", "scrollingBackground1"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        GameObject& o = hiddenObject(name);
        // Empty settings must be enough for every component, which means that each setting has a
        // default.
        buildWith(name, o, json::object());
        ASSERT_EQ(o.components().size(), 1U);
        EXPECT_EQ(o.components()[0]->typeName(), name);
    }
    // The loop shows that each listed name is registered. The equal count shows that nothing else
    // is, so a newly registered component must be added to the list above.
    EXPECT_EQ(registry.names().size(), std::size(names));
}

TEST_F(WorldComponentsTest, SettingsReachTheFieldsAndReferencesNameObjectsOfTheCopy) {
    GameObject& eagleObject = hiddenObject("eagle");
    // Created as a child of the eagle, because a reference is looked up by name within the copy
    // being built.
    GameObject& cry = engine.activeScene()->createObject("cry", eagleObject);
    auto& crySound = cry.addComponent<platform::audio::AudioSource>();
    // The setting gives the object's name, and the field receives the AudioSource found on that
    // object. The source must therefore exist before the component is built.
    buildWith("eagleMOvement", eagleObject, json{{"theSpeed", 7.5}, {"playSound", "cry"}});
    const auto* eagle = eagleObject.getComponent<game::eagleMOvement>();
    ASSERT_NE(eagle, nullptr);
    EXPECT_FLOAT_EQ(eagle->theSpeed, 7.5f);
    EXPECT_EQ(eagle->playSound.get(), &crySound);

    GameObject& plain = hiddenObject("eagle2");
    buildWith("eagleMOvement", plain, json::object());
    // Without settings the speed stays at its default of 5, and the sound stays empty because this
    // object has none.
    EXPECT_FLOAT_EQ(plain.getComponent<game::eagleMOvement>()->theSpeed, 5.0f);
    EXPECT_EQ(plain.getComponent<game::eagleMOvement>()->playSound.get(), nullptr);

    GameObject& boat = hiddenObject("boat");
    // No playSound is named for the boat, so its component takes the source on its own object.
    auto& engineSound = boat.addComponent<platform::audio::AudioSource>();
    buildWith("fallingboatMovement", boat, json{{"maxHeight", -1.25}});
    EXPECT_FLOAT_EQ(boat.getComponent<game::fallingboatMovement>()->maxHeight, -1.25f);
    EXPECT_EQ(boat.getComponent<game::fallingboatMovement>()->playSound.get(), &engineSound) << "its own sound";

    GameObject& sky = hiddenObject("sky");
    auto& picture = sky.addComponent<platform::render::SpriteRenderer>();
    // The picture is found in the same way: bgRend takes the SpriteRenderer of the object itself.
    buildWith("scrollingBackground1", sky, json::object());
    EXPECT_EQ(sky.getComponent<game::scrollingBackground1>()->bgRend.get(), &picture);
}

TEST_F(WorldComponentsTest, AMisspeltOrMisdirectedSettingIsAnErrorThatNamesIt) {
    GameObject& bat = hiddenObject("bat");
    engine.activeScene()->createObject("wing", bat);
    // Returns the error's text, or an empty string if the setting was accepted. Searching an empty
    // string for a name finds nothing, so an accepted setting fails the checks below. Exceptions
    // of other types are not caught and fail the test too.
    auto attempt = [&](const json& settings) -> std::string {
        try {
            buildWith("batMovement", bat, settings);
        } catch (const platform::scene_file::SettingsError& e) {
            return e.what();
        }
        return "";
    };
    // The same setting is valid for the eagle, so settings are checked against each component's
    // own list, and an unknown one is refused instead of ignored.
    EXPECT_NE(attempt(json{{"theSpeed", 3}}).find("theSpeed"), std::string::npos) << "a bat has no speed setting";
    EXPECT_NE(attempt(json{{"playSound", "wing"}}).find("playSound"), std::string::npos) << "no sound on the wing";
    EXPECT_NE(attempt(json{{"playSound", "tail"}}).find("tail"), std::string::npos) << "no such object";
    // A reference has to be given as a name, so a number is refused, and the message names the
    // setting.
    EXPECT_NE(attempt(json{{"playSound", 4}}).find("playSound"), std::string::npos);
    // Checked after all four attempts, so none of them may leave a half-configured component on
    // the object.
    EXPECT_EQ(bat.components().size(), 0U) << "a refused setting adds nothing";
}

}  // namespace
