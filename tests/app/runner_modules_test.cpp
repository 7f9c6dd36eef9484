// The runner's modules as the app wires them, headless: the services game code
// reaches, the resource rules, contacts that know the other sprite's sorting
// order, the UI drawn over the world, the device's language and its toasts.

#include "app/runner_modules.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/input/input_module.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animation_library.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Hears the sorting order a trigger contact reports of the other object.
class SortingOrderProbe final : public platform::Component {
public:
    // The order is kept in a field because the test polls it between frames. The starting -1 means
    // that no contact has come yet, so a probe like this can tell only non-negative orders apart
    // from silence.
    void onTriggerEnter(const platform::Contact& contact) override { heard = contact.otherSortingOrder; }
    int heard = -1;
};

// The input module joins the frame first, as in the runner: the UI reads its pointer.
struct FirstInput {
    // Registering in the constructor lets a plain member declaration place the module ahead of
    // those that RunnerModules adds, since members are built before any test body runs.
    explicit FirstInput(platform::Engine& engine) : module(engine) { engine.addModule(module); }
    platform::input::InputModule module;
};

// The order of the members matters: the engine comes first because the other two are built on it,
// and input comes before modules because modules is handed the input module's pointer. Destruction
// runs the other way round, after the destructor body has detached what has to go early.
class RunnerModulesTest : public ::testing::Test {
protected:
    // The language chosen here is the one the device test expects back, and the assets come from
    // the source tree, so the resource test can compare full paths.
    RunnerModulesTest()
        : engine(platform::Engine::Settings{.headless = true, .seed = 7}),
          input(engine),
          modules(engine, input.module.pointer(),
                  app::MediaSettings{.headless = true, .assets = fs::path(RUNNER_SOURCE_DIR) / "assets",
                                     .language = "de"}) {}
    // The renderer goes first, while the engine and its scene objects still exist. The input
    // module is taken out last, by hand, because the member holding it is destroyed before the
    // engine that would otherwise still refer to it.
    ~RunnerModulesTest() override {
        modules.setRenderer(nullptr);
        engine.shutdown();
        engine.removeModule(input.module);
    }

    // Gives each scene of a test a new name from the counter: the first is "test1", the next
    // "test2". The builder must have run when this returns, because callers go on to use pointers
    // that the builder filled in.
    platform::Scene& load(std::function<void(platform::Scene&)> builder) {
        engine.scenes().add("test" + std::to_string(++scenes), std::move(builder));
        engine.scenes().load("test" + std::to_string(scenes));
        return *engine.activeScene();
    }

    platform::Engine engine;
    FirstInput input;
    app::RunnerModules modules;
    int scenes = 0;
};

// The services are compared by address, so an equal but separate instance would fail: game code
// has to reach the same objects that the modules object hands out.
TEST_F(RunnerModulesTest, GameCodeFindsEveryServiceAndTheSoundsOfTheBank) {
    EXPECT_EQ(engine.service<platform::Resources>(), &modules.resources());
    EXPECT_EQ(engine.service<platform::audio::SoundBank>(), &modules.sounds());
    EXPECT_EQ(engine.service<platform::device::Device>(), &modules.device());
    EXPECT_NE(engine.service<platform::render::SpriteLibrary>(), nullptr);
    EXPECT_NE(engine.service<platform::render::AnimationLibrary>(), nullptr);
    EXPECT_NE(engine.service<platform::ads::AdProvider>(), nullptr);
    // Headless runs play into the silent backend, which tells what was played.
    EXPECT_NE(dynamic_cast<platform::audio::SilentBackend*>(engine.service<platform::audio::AudioBackend>()), nullptr);
    for (const char* sound : {"jump", "nut", "jewel", "lose", "click", "victory", "music_forest"})
        EXPECT_NE(modules.sounds().find(sound), nullptr) << sound;
    EXPECT_EQ(engine.findModule<platform::ui::UiSystem>(), &modules.ui());
}

TEST_F(RunnerModulesTest, ResourcePathsResolveByTheGamesRules) {
    const platform::Resources& resources = modules.resources();
    const fs::path assets = fs::path(RUNNER_SOURCE_DIR) / "assets";
    // The prefix picks both folder and extension, and the path on disk is lower case:
    // "Animation/0" becomes animation/0.json, while "No1" becomes sprites/ranks/no1.svg.
    EXPECT_EQ(resources.resolve("Animation/0"), assets / "animation" / "0.json");
    EXPECT_EQ(resources.resolve("Animation/rhino"), assets / "animation" / "rhino.json");
    EXPECT_EQ(resources.resolve("No1"), assets / "sprites" / "ranks" / "no1.svg");
    EXPECT_EQ(resources.resolve("No3"), assets / "sprites" / "ranks" / "no3.svg");
    EXPECT_EQ(resources.resolve("flags/de"), fs::path("/usr/share/iso-flags-svg/country-4x3/de.svg"));
    // A language table lives at i18n/<code>.txt; one that is not there yields nothing.
    EXPECT_FALSE(resources.resolve("I18n/zz-no-such-language"));
    // A name that steps out of its folder gives no path at all. Simply joined by the rule above,
    // this one would have ended at sounds/effects.json, outside the animation folder.
    EXPECT_FALSE(resources.resolve("Animation/../sounds/effects"));
    EXPECT_FALSE(resources.resolve("flags/../../../etc/passwd"));
    // The rank rule covers a fixed set of names rather than any number: No1 and No3 resolve, No4
    // does not.
    EXPECT_FALSE(resources.resolve("No4"));
    // Goes one step past the path rules: the library found through the engine has to turn the name
    // into a loaded animation.
    EXPECT_NE(engine.service<platform::render::AnimationLibrary>()->get("Animation/2"), nullptr);
}

// One object falls onto a trigger that carries the sorting order. The order is set on the sprite
// renderer and not on the collider, so the contact has to look it up on the other object.
TEST_F(RunnerModulesTest, AContactTellsTheOtherSpritesSortingOrder) {
    SortingOrderProbe* probe = nullptr;
    load([&probe](platform::Scene& scene) {
        platform::GameObject& falling = scene.createObject("falling");
        falling.transform().setPosition({0.0f, 1.0f, 0.0f});
        // Only a dynamic body is moved by gravity; without it the object would hang at height 1
        // and the probe would stay at -1.
        falling.addComponent<platform::physics::Rigidbody2D>().setBodyType(platform::physics::BodyType::Dynamic);
        falling.addComponent<platform::physics::BoxCollider2D>();
        probe = &falling.addComponent<SortingOrderProbe>();

        platform::GameObject& hazard = scene.createObject("hazard");
        hazard.addComponent<platform::render::SpriteRenderer>().setSortingOrder(3);
        hazard.addComponent<platform::physics::BoxCollider2D>().setTrigger(true);
    });
    // Stops at the first contact, or after 60 frames, so a contact that fails to come ends as -1
    // against 3 instead of an endless loop.
    for (int frame = 0; frame < 60 && probe->heard < 0; ++frame) engine.runFrame();
    EXPECT_EQ(probe->heard, 3);
}

TEST_F(RunnerModulesTest, TheUiIsDrawnOverTheWorldIntoTheRenderer) {
    // The fixture starts without a renderer being set, so the test supplies an offscreen one
    // before it builds the scene.
    modules.setRenderer(platform::render::Renderer::createHeadless(480, 270));
    ASSERT_NE(modules.renderer(), nullptr);
    platform::ui::Text* label = nullptr;
    load([&label](platform::Scene& scene) {
        platform::GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<platform::ui::Canvas>();
        platform::GameObject& object = scene.createObject("label", canvas);
        object.addComponent<platform::ui::RectTransform>().place({0.5f, 0.5f}, {}, {800.0f, 100.0f});
        label = &object.addComponent<platform::ui::Text>();
        label->setText("Привет");
    });
    engine.runFrame();
    // Drawing is asked for explicitly, after the frame has updated the scene. The single render
    // counted below shows that the text was rasterised once for the two steps together.
    modules.render().drawFrame();
    EXPECT_EQ(label->texture().renderCount(), 1U);
    EXPECT_GT(label->drawnRect().w, 0.0f);
    // A renderer set in its place takes the texts' textures with the old one.
    modules.setRenderer(platform::render::Renderer::createHeadless(320, 180));
    // This has to be checked before the next draw, because that draw makes a new texture with the
    // new renderer.
    EXPECT_EQ(label->texture().texture(), nullptr);
    modules.render().drawFrame();
    EXPECT_NE(label->texture().texture(), nullptr);
}

TEST_F(RunnerModulesTest, TheDeviceSpeaksTheChosenLanguageAndShowsToastsForTwoSeconds) {
    EXPECT_EQ(modules.device().language(), "de");
    // The scene is left empty, so an object named adToastText can only come from the toast itself.
    load([](platform::Scene&) {});
    modules.device().toast("Copied to the clipboard");
    engine.runFrame();
    // The toast is looked up by name in the running scene, after one frame has passed. The pointer
    // is used only before further frames run, since the object goes away later.
    const platform::GameObject* toast = engine.find("adToastText");
    ASSERT_NE(toast, nullptr) << "the toast is on screen";
    EXPECT_EQ(toast->getComponent<platform::ui::Text>()->text(), "Copied to the clipboard");
    // With the frame above this makes 116 frames of 1/60 s. The ten that follow bring it to 126,
    // or 2.1 s, so the two checks lie on either side of the limit at 120 without depending on the
    // exact frame.
    for (int frame = 0; frame < 115; ++frame) engine.runFrame();  // 1.93 s
    EXPECT_NE(engine.find("adToastText"), nullptr);
    for (int frame = 0; frame < 10; ++frame) engine.runFrame();
    EXPECT_EQ(engine.find("adToastText"), nullptr) << "gone after two seconds";
    // Headless, addresses are recorded, not opened.
    EXPECT_TRUE(modules.device().openAddress("https://example.org/runner"));
    EXPECT_EQ(modules.device().openedAddresses().back(), "https://example.org/runner");
}

}  // namespace
