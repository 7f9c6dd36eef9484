// The cost of the run's player controller: one frame of move_sc with every
// indicator on screen (magnet, super power, rhino ride and slow-down counting
// down, the challenge panel showing its progress), and, for scale, the whole
// engine frame of the small run scene around it. Target: under 20 µs for the
// controller's frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animation_controller.h"
#include "platform/render/animation_library.h"
#include "platform/render/animator.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_module.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "run/camera_shake.h"
#include "run/grounded.h"
#include "run/move_sc.h"

namespace {

using platform::GameObject;
using platform::Ref;

std::filesystem::path nowhere() { return std::filesystem::temp_directory_path() / "runner-bench-run-none"; }

platform::render::AnimationControllerRef stillController(const std::string& path) {
    auto controller = std::make_shared<platform::render::AnimationController>();
    controller->name = path;
    controller->parameters.push_back({"isJump", false});
    controller->states.push_back(platform::render::AnimationState{});
    return controller;
}

// A run scene as small as the controller allows, every reference filled.
void buildRun(platform::Scene& scene) {
    auto panel = [&](const char* name) { return scene.createObject(name).ref(); };
    auto text = [&](const char* name) -> Ref<platform::ui::Text> {
        return scene.createObject(name).addComponent<platform::ui::Text>();
    };
    auto sound = [&](const char* name) -> Ref<platform::audio::AudioSource> {
        auto clip = std::make_shared<platform::audio::AudioClip>();
        clip->name = name;
        return scene.createObject(name).addComponent<platform::audio::AudioSource>(clip);
    };

    GameObject& camera = scene.createObject("Main Camera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    auto& shake = camera.addComponent<game::CameraShake>();

    GameObject& floor = scene.createObject("floor");
    floor.setTag("Ground");
    floor.transform().setPosition({0.0f, -2.0f});
    floor.addComponent<platform::physics::BoxCollider2D>().setSize({60.0f, 1.0f});
    scene.createObject("winningTxt").addComponent<platform::render::Animator>();

    GameObject& player = scene.createObject("player");
    player.setTag("Player");
    player.transform().setPosition({0.0f, -0.6f});
    player.addComponent<platform::physics::Rigidbody2D>().setMass(1.0f);
    player.addComponent<platform::physics::CapsuleCollider2D>().setSize({1.241028f, 1.034666f});
    auto& look = player.addComponent<platform::render::SpriteRenderer>();
    player.addComponent<platform::render::Animator>();
    auto& run = player.addComponent<game::move_sc>();
    GameObject& sensor = scene.createObject("groundCheck", player);
    auto& box = sensor.addComponent<platform::physics::BoxCollider2D>();
    box.setSize({0.4f, 0.2f});
    box.setOffset({-0.4336464f, -0.7438498f});
    sensor.addComponent<game::grounded>();

    GameObject& magnet = scene.createObject("playerMagnet");
    auto& area = magnet.addComponent<platform::physics::CircleCollider2D>();
    area.setTrigger(true);
    GameObject& driverImg = scene.createObject("driverImg");
    scene.createObject("driver", driverImg).addComponent<platform::render::SpriteRenderer>();

    run.spriteRenderer = look;
    run.newplayerIcon = scene.createObject("newplayerIcon").addComponent<platform::ui::Image>();
    run.ScoreText = text("ScoreText");
    run.jewelScoreText = text("jewelScoreText");
    run.bestDistanceScoreText = text("bestDistanceScoreText");
    run.theText = text("theText");
    run.topPanel = panel("topPanel");
    run.bonusImg = panel("bonusImg");
    run.bonusText = text("bonusText");
    run.neededDistance = text("neededDistance");
    run.neededDistanceM = text("neededDistanceM");
    run.yourSlider = scene.createObject("yourSlider").addComponent<platform::ui::Slider>();
    run.theBounsText = text("theBounsText");
    run.newRecordTxt = panel("newRecordTxt");
    run.victorySound = sound("victorySound");
    run.jumpSound = sound("jumpSound");
    run.playSound = sound("playSound");
    run.jewelSound = sound("jewelSound");
    run.theParticle = panel("theParticle");
    run.magnetSound = sound("magnetSound");
    run.superSound = sound("superSound");
    run.tikSound = sound("tikSound");
    run.rhinoSound = sound("rhinoSound");
    run.rhinoRun = sound("rhinoRun");
    run.playerMagnet = magnet.ref();
    run.extraMagnetrigid = area;
    run.superEffect = panel("superEffect");
    run.driverImg = driverImg.ref();
    run.cameraShake = shake;
    run.magnetImage = panel("magnetImage");
    run.rhinoImage = panel("rhinoImage");
    run.superImage = panel("superImage");
    run.slowImage = panel("slowImage");
    run.magnetText = text("magnetText");
    run.rhinoText = text("rhinoText");
    run.superText = text("superText");
    run.slowText = text("slowText");
    run.magnetBack = panel("magnetBack");
    run.rhinoBack = panel("rhinoBack");
    run.superback = panel("superback");
    run.slowback = panel("slowback");
    run.rhinoButton = scene.createObject("rhinoButton").addComponent<platform::ui::Button>();
    run.slowButton = scene.createObject("slowButton").addComponent<platform::ui::Button>();
    run.rhinoCounterText = text("rhinoCounterText");
    run.slowDownText = text("slowDownText");
    run.loseSound = sound("loseSound");
    run.dizzySound = sound("dizzySound");
    run.dizzyEffect = panel("dizzyEffect");
    run.countingScore = sound("countingScore");
    run.highscoreImgObjstamp = sound("highscoreImgObjstamp");
    run.buttonAppearSound = sound("buttonAppearSound");
    run.clickSound = sound("clickSound");
    run.gameOverPanel = panel("gameOverPanel");
    run.gameOverScore = text("gameOverScore");
    run.gameOverDistance = text("gameOverDistance");
    run.gameOverBestDistance = text("gameOverBestDistance");
    run.highscoreImgObj = panel("highscoreImgObj");
    run.continueButton = panel("continueButton");
    run.moreGamesButton = panel("moreGamesButton");
    run.mainMenuButton = panel("mainMenuButton");
    run.restartButton = panel("restartButton");
    run.continuePanel = panel("continuePanel");
    run.buyText = panel("buyText");
    run.sorryText = panel("sorryText");
    run.DiamondImageContinue = panel("DiamondImageContinue");
    run.buyDiamondsButton = panel("buyDiamondsButton");
    run.buyDiamondsButtonLoading = panel("buyDiamondsButtonLoading");
    run.pausePanel = panel("pausePanel");
    run.pauseButton = panel("pauseButton");
    run.gameOverPanel->setActive(false);
}

// The engine with the modules a run scene uses, a run with every power-up on.
struct RunBench {
    platform::physics::PhysicsModule physics;
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
    platform::Resources resources{nowhere()};
    platform::render::SpriteLibrary sprites{nowhere()};
    platform::render::AnimationLibrary animations{resources, sprites};
    platform::Engine engine{platform::Engine::Settings{.headless = true, .seed = 3}};
    platform::input::InputModule input{engine};
    platform::store::StoreModule storeModule{engine, *store};
    platform::audio::AudioModule audio{engine, std::make_unique<platform::audio::SilentBackend>()};
    platform::render::RenderModule render{engine, sprites, animations};
    game::move_sc* run = nullptr;

    RunBench() {
        platform::log::setMinimumLevel(platform::log::Level::warning);
        engine.addModule(input);
        engine.addModule(physics);
        engine.addModule(audio);
        physics.setSortingOrderLookup(platform::render::sortingOrderOf);
        for (const char* path : {"Animation/0", "Animation/rhino", "Animation/Text"})
            animations.add(path, stillController(path));
        store->setInt("asGuest", 1);
        store->setInt("rhinoCounter", 3);
        store->setInt("slowDownCounter", 3);
        store->setInt("bestdistanceCounter", 900);
        for (int n = 1; n <= 7; ++n) store->setInt("challenge" + std::to_string(n) + "offline", 11111);
        store->setInt("justStarted", 1);
        engine.scenes().add("mainJungle", buildRun);
        engine.scenes().load("mainJungle");
        run = engine.find("player")->getComponent<game::move_sc>();
        for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60.0);

        // Every indicator on: the two bought power-ups by their buttons, the
        // two pick-ups as their contacts start them.
        run->slowDownTimer();
        run->moveRhino();
        for (const char* tag : {"magnet", "superPower"}) {
            GameObject& pickUp = engine.activeScene()->createObject(tag);
            pickUp.setTag(tag);
            pickUp.transform().setPosition(engine.find("player")->transform().position());
            auto& trigger = pickUp.addComponent<platform::physics::BoxCollider2D>();
            trigger.setSize({2.0f, 2.0f});
            trigger.setTrigger(true);
        }
        for (int i = 0; i < 5; ++i) engine.runFrame(1.0 / 60.0);
    }
    ~RunBench() {
        engine.shutdown();
        engine.removeModule(audio);
        engine.removeModule(physics);
        engine.removeModule(input);
    }

    // The countdowns would end after 15 s of game time; the benchmark keeps
    // them running by restarting their stamps (four stores of a float).
    static void keepPowerUpsOn() {
        game::move_sc::timerMagnetStart = game::move_sc::timer;
        game::move_sc::timerRhinoStart = game::move_sc::timer;
        game::move_sc::timerSuperStart = game::move_sc::timer;
        game::move_sc::timerSLowStart = game::move_sc::timer;
    }
};

void BM_MoveScFrame(benchmark::State& state) {
    RunBench bench;
    for (auto _ : state) {
        RunBench::keepPowerUpsOn();
        // The challenge panel keeps showing its first stretch.
        if (game::move_sc::timer > 40.0f) game::move_sc::timer = 1.0f;
        bench.run->update();
    }
    // Proof that every power-up was still on at the end.
    state.counters["allOn"] = bench.run->startMagnetTimer && bench.run->startSuperTimer && bench.run->startSlowTimer &&
                              bench.store->getInt("rhino") == 1;
}
BENCHMARK(BM_MoveScFrame)->Unit(benchmark::kMicrosecond);

void BM_RunSceneEngineFrame(benchmark::State& state) {
    RunBench bench;
    for (auto _ : state) {
        RunBench::keepPowerUpsOn();
        if (game::move_sc::timer > 40.0f) game::move_sc::timer = 1.0f;
        bench.engine.runFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_RunSceneEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
