// The runner's engine as the app assembles it, headless: the services game code
// reaches, the frame order, the resource rules, contacts that know the other
// sprite's sorting order, the UI drawn over the world, the device's language and
// its toasts, teardown in reverse, and a level cache that lives and dies with
// its engine.

#include "assembly/runner_engine.h"

#include "bot/bot.h"
#include "hub/ads/ads_module.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/input/input_module.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animation_library.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/store/store_module.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/level_cache.h"
#include "scenes/screen_library.h"
#include "scenes/scene_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Hears the sorting order a trigger contact reports of the other object.
class SortingOrderProbe final : public platform::Component {
public:
    // Keeps the order reported by the latest contact. The -1 it starts with means no contact yet,
    // which lets a test wait for one.
    void onTriggerEnter(const platform::Contact& contact) override { heard = contact.otherSortingOrder; }
    int heard = -1;
};

fs::path assets() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }

// The game's assembled engine, built anew for each test, with references to the two parts the
// tests reach most. The runner is declared first because both references come from it.
class RunnerEngineTest : public ::testing::Test {
protected:
    RunnerEngineTest()
        : runner({.seed = 7, .assets = assets(), .language = "de"}),
          engine(runner.engine()),
          modules(runner.modules()) {}

    // Registers the builder under a fresh name, "test1", "test2" and so on, and loads it at once.
    // The scene is built when this returns, so pointers the builder filled in can be used right
    // away.
    platform::Scene& load(std::function<void(platform::Scene&)> builder) {
        engine.scenes().add("test" + std::to_string(++scenes), std::move(builder));
        engine.scenes().load("test" + std::to_string(scenes));
        return *engine.activeScene();
    }

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    platform::assembly::EngineAssembly& modules;
    int scenes = 0;
};

TEST_F(RunnerEngineTest, GameCodeFindsEveryServiceAndTheSoundsOfTheBank) {
    // Addresses are compared, not just presence, so that game code and the assembly are known to
    // use one and the same object.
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

TEST_F(RunnerEngineTest, ResourcePathsResolveByTheGamesRules) {
    const platform::Resources& resources = modules.resources();
    const fs::path assets = fs::path(RUNNER_SOURCE_DIR) / "assets";
    // The name game code uses has neither the real folder's spelling nor an extension; the mapping
    // supplies both.
    EXPECT_EQ(resources.resolve("Animation/0"), assets / "animation" / "0.json");
    EXPECT_EQ(resources.resolve("Animation/rhino"), assets / "animation" / "rhino.json");
    // The ranks are mapped one by one, from a bare name to a file in a subfolder. That is why
    // "No4" below finds nothing.
    EXPECT_EQ(resources.resolve("No1"), assets / "sprites" / "ranks" / "no1.svg");
    EXPECT_EQ(resources.resolve("No3"), assets / "sprites" / "ranks" / "no3.svg");
    // Flags come from a system folder outside the game's assets.
    EXPECT_EQ(resources.resolve("flags/de"), fs::path("/usr/share/iso-flags-svg/country-4x3/de.svg"));
    // A language table lives at i18n/<code>.txt; one that is not there yields nothing.
    EXPECT_FALSE(resources.resolve("I18n/zz-no-such-language"));
    // Taken literally, this would lead out of the animation folder to sounds/effects.json. A name
    // that climbs with ".." resolves to nothing, whether or not a file lies there.
    EXPECT_FALSE(resources.resolve("Animation/../sounds/effects"));
    EXPECT_FALSE(resources.resolve("flags/../../../etc/passwd"));
    EXPECT_FALSE(resources.resolve("No4"));
    // The library takes the same kind of name, so this also shows that a mapped file really loads.
    EXPECT_NE(engine.service<platform::render::AnimationLibrary>()->get("Animation/2"), nullptr);
}

TEST_F(RunnerEngineTest, AContactTellsTheOtherSpritesSortingOrder) {
    SortingOrderProbe* probe = nullptr;
    load([&probe](platform::Scene& scene) {
        platform::GameObject& falling = scene.createObject("falling");
        // Starts one unit above the hazard, which stays at the origin, so gravity brings the two
        // together.
        falling.transform().setPosition({0.0f, 1.0f, 0.0f});
        falling.addComponent<platform::physics::Rigidbody2D>().setBodyType(platform::physics::BodyType::Dynamic);
        falling.addComponent<platform::physics::BoxCollider2D>();
        probe = &falling.addComponent<SortingOrderProbe>();

        platform::GameObject& hazard = scene.createObject("hazard");
        // The sprite sits on the hazard while the probe sits on the falling object, so the 3 can
        // come from the other side of the contact alone.
        hazard.addComponent<platform::render::SpriteRenderer>().setSortingOrder(3);
        // One trigger of the two colliders is enough for the falling object to get onTriggerEnter.
        hazard.addComponent<platform::physics::BoxCollider2D>().setTrigger(true);
    });
    // Stops at the first contact. The limit of 60 frames, one second, makes a missing contact fail
    // the test instead of hanging it.
    for (int frame = 0; frame < 60 && probe->heard < 0; ++frame) engine.runFrame();
    EXPECT_EQ(probe->heard, 3);
}

TEST_F(RunnerEngineTest, TheUiIsDrawnOverTheWorldIntoTheRenderer) {
    // Draws without a window, so the texts get real textures in a headless run.
    modules.setRenderer(platform::render::Renderer::createHeadless(480, 270));
    ASSERT_NE(modules.renderer(), nullptr);
    platform::ui::Text* label = nullptr;
    load([&label](platform::Scene& scene) {
        platform::GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<platform::ui::Canvas>();
        // The label has to hang below the canvas to be part of the UI that is drawn.
        platform::GameObject& object = scene.createObject("label", canvas);
        object.addComponent<platform::ui::RectTransform>().place({0.5f, 0.5f}, {}, {800.0f, 100.0f});
        label = &object.addComponent<platform::ui::Text>();
        label->setText("Привет");
    });
    engine.runFrame();
    modules.render().drawFrame();
    // A frame has run and a drawing was asked for by hand, yet the text was turned into a texture
    // just once, because it did not change in between.
    EXPECT_EQ(label->texture().renderCount(), 1U);
    EXPECT_GT(label->drawnRect().w, 0.0f);
    // A renderer set in its place takes the texts' textures with the old one.
    modules.setRenderer(platform::render::Renderer::createHeadless(320, 180));
    // The old texture belonged to the renderer that is gone, so the label must have let go of it.
    // The next drawing makes a new one with the new renderer.
    EXPECT_EQ(label->texture().texture(), nullptr);
    modules.render().drawFrame();
    EXPECT_NE(label->texture().texture(), nullptr);
}

TEST_F(RunnerEngineTest, TheDeviceSpeaksTheChosenLanguageAndShowsToastsForTwoSeconds) {
    EXPECT_EQ(modules.device().language(), "de");
    // An empty scene, so that the only thing to find by name is the toast itself.
    load([](platform::Scene&) {});
    modules.device().toast("Copied to the clipboard");
    // The request alone puts nothing on screen that the test relies on; the frame after it does.
    engine.runFrame();
    const platform::GameObject* toast = engine.find("adToastText");
    ASSERT_NE(toast, nullptr) << "the toast is on screen";
    EXPECT_EQ(toast->getComponent<platform::ui::Text>()->text(), "Copied to the clipboard");
    // Together with the frame above this makes 116 frames, 116 / 60 = 1.93 s, just short of two
    // seconds. The ten that follow bring it to 126, or 2.1 s, just past them.
    for (int frame = 0; frame < 115; ++frame) engine.runFrame();  // 1.93 s
    EXPECT_NE(engine.find("adToastText"), nullptr);
    for (int frame = 0; frame < 10; ++frame) engine.runFrame();
    EXPECT_EQ(engine.find("adToastText"), nullptr) << "gone after two seconds";
    // Headless, addresses are recorded, not opened.
    EXPECT_TRUE(modules.device().openAddress("https://example.org/runner"));
    EXPECT_EQ(modules.device().openedAddresses().back(), "https://example.org/runner");
}

// A module of a test joining at a stage: it notes what had joined before it,
// its place in the frame, and when it goes.
class StageProbe final : public platform::EngineModule {
public:
    // The journal is held by reference and written to in the destructor, so it must outlive the
    // engine that owns this module.
    StageProbe(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    ~StageProbe() override { journal_.push_back(name_ + " gone"); }
    // Runs once in each frame, so the journal shows the order in which the engine visits its
    // modules.
    void pollInput(platform::Engine&) override { journal_.push_back(name_ + " frame"); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// What of the engine's and the game's modules are in the frame when a part joins.
std::string joinedBefore(const platform::Engine& engine) {
    std::string joined;
    // Appends a name when its module is there, with a space between names. The order of the text
    // is that of the calls below, so it tells who is present and not who came first.
    auto note = [&joined](bool there, const char* name) {
        if (there) joined += joined.empty() ? name : std::string(" ") + name;
    };
    note(engine.findModule<platform::input::InputModule>() != nullptr, "input");
    note(engine.findModule<game::bot::BotModule>() != nullptr, "bot");
    note(engine.findModule<platform::ui::UiSystem>() != nullptr, "ui");
    note(engine.findModule<platform::physics::PhysicsModule>() != nullptr, "physics");
    note(engine.findModule<platform::audio::AudioModule>() != nullptr, "audio");
    note(engine.findModule<platform::render::RenderModule>() != nullptr, "render");
    note(engine.findModule<game::hub::AdsModule>() != nullptr, "ads");
    note(engine.findModule<platform::store::StoreModule>() != nullptr, "store");
    return joined;
}

TEST(RunnerEngineAssembly, ModulesJoinInStageOrderAndGoInReverse) {
    using game::assembly::Stage;
    std::vector<std::string> journal;
    std::vector<std::string> seen;
    // Builds a part that, when its stage comes, notes which modules are there and then joins a
    // probe. The name is captured by value because the part outlives this call, while the two
    // lists belong to the test.
    auto probeAt = [&](Stage stage, std::string name) {
        return game::assembly::Part{stage, [&journal, &seen, name](platform::assembly::EngineAssembly& modules) {
                                        seen.push_back(name + ": " + joinedBefore(modules.engine()));
                                        // The engine's assembly takes ownership, so the probe's
                                        // life ends with the runner.
                                        modules.join(std::make_unique<StageProbe>(name, journal));
                                    }};
    };
    {
        game::assembly::Settings settings{.seed = 7, .assets = assets(), .sounds = false};
        // Given out of order: each joins at its stage, after the stage's own module.
        settings.parts = {probeAt(Stage::net, "net"), probeAt(Stage::physics, "physics"),
                          probeAt(Stage::controls, "controls"), probeAt(Stage::store, "store")};
        game::assembly::RunnerEngine runner(std::move(settings));
        // Each line adds what has joined since the one before. The UI is missing for "controls"
        // and present for "physics", so it joins between the two. "net" sees the same modules as
        // "store", so it adds none of those looked for.
        EXPECT_EQ(seen, (std::vector<std::string>{"controls: input bot", "physics: input bot ui physics",
                                                  "store: input bot ui physics audio render ads store",
                                                  "net: input bot ui physics audio render ads store"}));
        runner.engine().runFrame();
        // One entry for each probe after a single frame, in the order of the stages and not in the
        // order the parts were listed.
        EXPECT_EQ(journal, (std::vector<std::string>{"controls frame", "physics frame", "store frame", "net frame"}));
        // Emptied so that what follows holds nothing but the teardown at the end of the block.
        journal.clear();
    }
    // The exact reverse of joining, so a module may still use those that joined before it while it
    // is being destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"net gone", "store gone", "physics gone", "controls gone"}));
}

// Plays its sound as its scene ends, and notes whether the audio heard it.
class PlaysOnDestroy final : public platform::Component {
public:
    // The result goes to a variable of the test, because the component no longer exists when it is
    // checked.
    explicit PlaysOnDestroy(bool& heard) : heard_(heard) {}
    // Uses the audio source and the audio service while the scene is being torn down. Both have to
    // be there still for the play to be recorded.
    void onDestroy() override {
        gameObject().getComponent<platform::audio::AudioSource>()->play();
        auto* silence = dynamic_cast<platform::audio::SilentBackend*>(engine().service<platform::audio::AudioBackend>());
        if (silence == nullptr) return;
        // The event list may hold other sounds, so it is searched for this clip by name, and a
        // match once found is not undone by later events.
        for (const auto& event : silence->events())
            heard_ = heard_ || (event.kind == platform::audio::SilentBackend::Event::Kind::play && event.clip == "farewell");
    }

private:
    bool& heard_;
};

TEST(RunnerEngineAssembly, TheScenesEndBeforeAnyModuleGoes) {
    bool heard = false;
    {
        game::assembly::RunnerEngine runner({.seed = 7, .assets = assets(), .sounds = false});
        runner.engine().scenes().add("last", [&heard](platform::Scene& scene) {
            platform::GameObject& object = scene.createObject("farewell");
            auto clip = std::make_shared<platform::audio::AudioClip>();
            clip->name = "farewell";
            // A hundred zero samples give the clip some length, although nothing could be heard of
            // it.
            clip->samples.assign(100, 0);
            object.addComponent<platform::audio::AudioSource>(clip);
            object.addComponent<PlaysOnDestroy>(heard);
        });
        ASSERT_TRUE(runner.engine().scenes().load("last"));
        runner.engine().runFrame();
        // The scene is still loaded, so onDestroy must not have run. This ties the later result to
        // the end of the runner.
        EXPECT_FALSE(heard);
    }
    EXPECT_TRUE(heard) << "the scene's onDestroy ran while the audio module was there";
}

TEST(RunnerEngineLevels, TwoEnginesOneAfterTheOtherNeverShareALevelCacheOrScreenLibrary) {
    const fs::path forest = assets() / "levels" / "forest";
    // Each pass builds and destroys a whole runner. A cache that outlived its engine, or was found
    // by the engine's address, would show up in the second pass as levels already read.
    for (int engineNumber = 1; engineNumber <= 2; ++engineNumber) {
        SCOPED_TRACE("engine " + std::to_string(engineNumber));
        // The second engine may well sit where the first one was.
        game::assembly::RunnerEngine runner({.seed = 3, .assets = assets()});
        auto* cache = runner.engine().service<scenes::LevelCache>();
        // The service game code asks for and the runner's own accessor must lead to one object, or
        // the counters read below would belong to a different cache.
        ASSERT_EQ(cache, &runner.levels());
        EXPECT_EQ(cache->find(forest), nullptr) << "a new engine has read no level yet";
        EXPECT_EQ(cache->reads(), 0);
        auto* screens = runner.engine().service<scenes::ScreenLibrary>();
        ASSERT_EQ(screens, &runner.screens());
        EXPECT_EQ(screens->reads(), 0) << "a new engine has read no screen yet";

        // The scenes have to be registered before one can be loaded by name.
        scenes::registerAll(runner.engine().scenes());
        ASSERT_TRUE(runner.engine().scenes().load("mainJungle"));
        // Entries are found by the folder of the level. The pointer is kept to be compared after
        // the restart.
        const scenes::LevelCache::Entry* entry = cache->find(forest);
        ASSERT_NE(entry, nullptr);
        // An entry may exist without levels, so finding it is not enough to show that reading
        // worked.
        ASSERT_TRUE(entry->levels.has_value());
        // Built with this engine's own libraries.
        EXPECT_EQ(entry->context.sprites, &runner.modules().sprites());
        EXPECT_EQ(entry->context.sounds, runner.engine().service<platform::audio::SoundBank>());
        // Rules out that the comparison above passed with null on both sides.
        EXPECT_NE(entry->context.sounds, nullptr);

        // How many screens a level needs is not this test's concern, so the count after the first
        // load serves as the measure for the restart.
        const int screensRead = screens->reads();
        EXPECT_GT(screensRead, 0);

        // A restart builds from the same templates, read once.
        for (int frame = 0; frame < 30; ++frame) runner.engine().runFrame();
        // Loading the scene that is already active is how a restart happens here. The frames
        // before and after let both runs really play.
        ASSERT_TRUE(runner.engine().scenes().load("mainJungle"));
        for (int frame = 0; frame < 30; ++frame) runner.engine().runFrame();
        EXPECT_EQ(cache->reads(), 1);
        // The same address as before, so the entry was kept and not thrown away and built again.
        EXPECT_EQ(cache->find(forest), entry);
        EXPECT_EQ(screens->reads(), screensRead);
        // The restarted scene has its tiles, so reusing the templates did not leave it empty.
        EXPECT_NE(runner.engine().find("tileStream"), nullptr);
    }
}

}  // namespace
