/*
 * Sets up the assembled game with simulated ads and assets made in code, and drives it in fixed
 * frames so that a test can act and then look. The constructor registers one builder for the world
 * scenes; loading such a scene calls buildRunScene, which makes the objects, wires them into the
 * player's move_sc and notes them by name in objects_. Lookups by name go through that map and so
 * need a loaded scene. Sounds are counted from the event log of the silent audio backend. Game
 * time passes only while frames are run.
 */
#include "run_scene_rig.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animation_controller.h"
#include "platform/render/animation_library.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_table.h"
#include "progress/runner_table.h"
#include "progress/world_table.h"
#include "hub/ads/interstitial_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "run/camera_shake.h"
#include "run/exit_code1.h"
#include "run/grounded.h"

namespace run_test {
namespace {

using platform::GameObject;
using platform::Ref;

constexpr double frameSeconds = 1.0 / 60.0;

// The controllers the run loads, made here: one still state each and the
// "isJump" parameter of the characters.
// Besides the runners' own controllers (the runner table): the rhino's, the
// effects' and the floating text's.
constexpr std::string_view otherControllers[] = {"Animation/rhino", "Animation/3", "Animation/4", "Animation/Text"};

platform::render::AnimationControllerRef stillController(std::string_view path) {
    auto controller = std::make_shared<platform::render::AnimationController>();
    controller->name = std::string(path);
    controller->parameters.push_back({"isJump", false});
    platform::render::AnimationState still;
    still.name = "still";
    controller->states.push_back(still);
    return controller;
}

platform::render::SpriteRef spriteNamed(const std::string& name) {
    // One picture per name for the whole test program: rasterising is the slow part.
    static std::map<std::string, platform::render::SpriteRef, std::less<>> made;
    // The map lives as long as the program, so a sprite handed out here is shared between rigs and
    // must not be changed by a test.
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
        "<rect width=\"100\" height=\"100\" fill=\"#3a7\"/></svg>";
    return made.emplace(name, platform::render::Sprite::fromSvg(name, svg)).first->second;
}

platform::audio::ClipPtr clipNamed(std::string name) {
    auto clip = std::make_shared<platform::audio::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(platform::audio::kSampleRate / 2, 0);
    return clip;
}

platform::ui::TextTable englishTexts() {
    const std::filesystem::path path = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets" / "i18n" / "en.txt";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    platform::ui::TextTable::ReadResult read = platform::ui::TextTable::parse(text.str());
    // A file that did not open leaves in failed, while copying its buffer marks errors on text
    // alone. So in tells of a missing table and read.error of one that cannot be parsed.
    if (!in || !read.error.empty()) throw std::logic_error("the English table " + path.string() + " cannot be read");
    return std::move(read.table);
}

game::assembly::Settings rigSettings() {
    game::assembly::Settings settings;
    settings.frameSeconds = frameSeconds;
    // A fixed seed repeats the same random draws from run to run, so a check on random movement
    // does not pass one time and fail the next.
    settings.seed = 11;
    // No files of the game: the rig makes its own sprites, clips and controllers.
    settings.assets = std::filesystem::temp_directory_path() / "runner-run-tests-none";
    settings.sounds = false;
    // The constructor puts in the English table itself, so none is loaded through the settings.
    settings.texts = false;
    settings.ads = platform::ads::SimulatedAdSettings{.loadDelaySeconds = 1.0, .videoSeconds = 5.0};
    settings.adUnits = game::hub::AdUnitIds{"rewarded-test", "interstitial-test", "banner-test"};
    settings.adOverlay = false;
    return settings;
}

}  // namespace

// The other members are taken out of runner, so runner has to be initialised first; C++ follows
// the order of declaration in the class, not of this list. The ad provider is dereferenced at once
// and so must exist by then.
RunSceneRig::RunSceneRig()
    : runner(rigSettings()),
      engine(runner.engine()),
      store(runner.store()),
      input(runner.modules().input()),
      silence(runner.modules().silence()),
      device(runner.modules().device()),
      adProvider(*runner.ads()) {
    // Controllers a run asks for by path have to be added here, as the settings name no folder of
    // the game. A new row in the runner table is covered by this loop; other controllers need an
    // entry in otherControllers.
    for (const progress::RunnerEntry& runnerEntry : progress::runners)
        runner.modules().animations().add(std::string(runnerEntry.animation), stillController(runnerEntry.animation));
    for (std::string_view path : otherControllers)
        runner.modules().animations().add(std::string(path), stillController(path));
    // The toasts and texts as a player reads them in English (the rig has no assets folder of its own).
    runner.modules().texts() = englishTexts();

    // The worlds share one layout and differ in scene name alone. The builder keeps the this
    // pointer, so the rig must stay at one address while its engine can load scenes.
    for (const progress::WorldEntry& world : progress::worlds)
        engine.scenes().add(std::string(world.scene), [this](platform::Scene& scene) { buildRunScene(scene); });
    engine.scenes().add("start", [](platform::Scene&) {});
    // A guest, as the main page's first start-up makes every new player.
    store.setInt("asGuest", 1);
    // The class-wide clock and stamps outlive a scene; each test starts them afresh.
    game::move_sc::timer = 0.0f;
    game::move_sc::timerMagnetStart = game::move_sc::timerRhinoStart = 0.0f;
    game::move_sc::timerSuperStart = game::move_sc::timerSLowStart = 0.0f;
}

RunSceneRig::~RunSceneRig() = default;

void RunSceneRig::frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(frameSeconds);
}

void RunSceneRig::playFor(double seconds) {
    // Rounds to whole frames: 0.15 s is 9 frames and 0.2 s is 12. A plain cast would lose a frame
    // whenever the division lands just below the whole number.
    frames(static_cast<int>(std::lround(seconds / frameSeconds)));
}

// Stops after the first frame that brings the clock to the wanted time, so it can overshoot by
// part of a step, and runs nothing if the clock is already there. The limit ends the wait when the
// clock stands still; this is not reported, so the checks that follow have to notice it.
void RunSceneRig::playUntilClock(float clock, int limit) {
    for (int i = 0; i < limit && game::move_sc::timer < clock; ++i) engine.runFrame(frameSeconds);
}

// Looked up anew on each call, as a reload builds another player; a reference kept from before
// should not be used after it.
game::move_sc& RunSceneRig::player() const { return component<game::move_sc>("player"); }

GameObject& RunSceneRig::object(std::string_view name) const {
    const auto found = objects_.find(name);
    // Fails for a name never made and also for an object destroyed since, whose Ref turns false.
    // Things from touch() and triggerAt() are not in the map.
    if (found == objects_.end() || !found->second) throw std::runtime_error("no object " + std::string(name));
    return *found->second;
}

platform::ui::Text& RunSceneRig::text(std::string_view name) const {
    return component<platform::ui::Text>(name);
}

// An object under a hidden parent counts as hidden even if active itself, as driver does under
// driverImg.
bool RunSceneRig::shown(std::string_view name) const { return object(name).activeInHierarchy(); }

int RunSceneRig::plays(std::string_view sound) const {
    int n = 0;
    // The comparison adds 0 or 1. The whole log is read, not just what followed the last action,
    // so a test may have to note the number first and compare.
    for (const auto& e : silence->events()) n += e.kind == platform::audio::SilentBackend::Event::Kind::play && e.clip == sound;
    return n;
}

int RunSceneRig::stops(std::string_view sound) const {
    int n = 0;
    for (const auto& e : silence->events()) n += e.kind == platform::audio::SilentBackend::Event::Kind::stop && e.clip == sound;
    return n;
}

// The trigger is placed where the player stands now and does not follow. The touch is noticed only
// once frames run, so callers run some afterwards.
GameObject& RunSceneRig::touch(std::string_view tag, int sortingOrder) {
    const platform::Vec3 at = object("player").transform().position();
    return triggerAt(tag, at.xy(), {1.0f, 1.0f}, sortingOrder);
}

// Needs a loaded scene, as the active one is dereferenced. The run's code may destroy the thing
// once it is touched, so keep its Ref, not the returned reference, to look at it after more
// frames.
GameObject& RunSceneRig::triggerAt(std::string_view tag, platform::Vec2 at, platform::Vec2 size, int sortingOrder) {
    platform::Scene& scene = *engine.activeScene();
    GameObject& thing = scene.createObject(std::string(tag) + "-thing");
    thing.setTag(std::string(tag));
    thing.transform().setPosition(platform::Vec3(at));
    auto& box = thing.addComponent<platform::physics::BoxCollider2D>();
    box.setSize(size);
    box.setTrigger(true);
    auto& sprite = thing.addComponent<platform::render::SpriteRenderer>();
    sprite.setSortingOrder(sortingOrder);
    return thing;
}

void RunSceneRig::pressKey(platform::input::Key key) {
    input.keys().press(key);
    input.keys().release(key);
}

// Waits out the death beat, so it returns with the results on screen. During a rhino ride the bear
// does not kill, so the ride has to be over first.
void RunSceneRig::dieByBear() {
    touch("bear", 3);
    frames(2);
    watchDeathBeat();
}

void RunSceneRig::watchDeathBeat() {
    playFor(game::move_sc::deathBeatSeconds);
    frames(1);  // the frame in which the shown results begin to count
}

void RunSceneRig::buildRunScene(platform::Scene& scene) {
    objects_.clear();
    auto make = [&](const std::string& name) -> GameObject& {
        GameObject& o = scene.createObject(name);
        objects_[name] = o.ref();
        return o;
    };
    auto panel = [&](const std::string& name) { return make(name).ref(); };
    auto text = [&](const std::string& name) -> Ref<platform::ui::Text> {
        return make(name).addComponent<platform::ui::Text>();
    };
    // Object and clip share the field's name, so plays("jumpSound") counts the sound wired to
    // run.jumpSound.
    auto sound = [&](const std::string& name) -> Ref<platform::audio::AudioSource> {
        return make(name).addComponent<platform::audio::AudioSource>(clipNamed(name));
    };

    GameObject& camera = make("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    auto& shake = camera.addComponent<game::CameraShake>();
    camera.addComponent<game::hub::rewardedAdScript>();
    camera.addComponent<game::hub::interstitialAdManager>();

    GameObject& floor = make("floor");
    floor.setTag("Ground");
    // The box is 1 high, so its top lies at -1.5. The player's capsule, starting at -0.5 and
    // reaching about 0.52 down, begins about 0.48 above it.
    floor.transform().setPosition({0.0f, -2.0f});
    floor.addComponent<platform::physics::BoxCollider2D>().setSize({60.0f, 1.0f});

    GameObject& winning = make("winningTxt");
    winning.addComponent<platform::render::Animator>("Animation/Text");

    GameObject& playerObject = make("player");
    playerObject.setTag("Player");
    playerObject.transform().setPosition({0.0f, -0.5f});
    auto& rigidbody = playerObject.addComponent<platform::physics::Rigidbody2D>();
    rigidbody.setMass(1.0f);
    rigidbody.setConstraints({.freezePositionX = false, .freezePositionY = false, .freezeRotation = true});
    playerObject.addComponent<platform::physics::CapsuleCollider2D>().setSize({1.241028f, 1.034666f});
    auto& look = playerObject.addComponent<platform::render::SpriteRenderer>();
    playerObject.addComponent<platform::render::Animator>();
    auto& run = playerObject.addComponent<game::move_sc>();

    // Made under the player so that it moves along; make() gives no parent, so this one is entered
    // in the map by hand.
    GameObject& sensor = scene.createObject("groundCheck", playerObject);
    objects_["groundCheck"] = sensor.ref();
    sensor.setTag("theGroundCheck");
    auto& sensorBox = sensor.addComponent<platform::physics::BoxCollider2D>();
    sensorBox.setSize({0.4f, 0.2f});
    // Just below the feet: the capsule ends about 0.52 under the centre and the sensor reaches
    // from 0.64 to 0.84. The rhino test expects this offset back after the ride.
    sensorBox.setOffset({-0.4336464f, -0.7438498f});
    sensor.addComponent<platform::render::Animator>();
    sensor.addComponent<game::grounded>();

    // Not a child of the player, so it follows only if the run's code moves it. Its radius of 1 is
    // what the test without the extra magnet expects to find unchanged.
    GameObject& magnet = make("playerMagnet");
    magnet.setTag("playerMagnet");
    auto& magnetArea = magnet.addComponent<platform::physics::CircleCollider2D>();
    magnetArea.setRadius(1.0f);
    magnetArea.setTrigger(true);

    GameObject& driverImg = make("driverImg");
    GameObject& driver = scene.createObject("driver", driverImg);
    objects_["driver"] = driver.ref();
    driver.addComponent<platform::render::SpriteRenderer>();

    make("exit").addComponent<game::ExitCode1>();

    run.spriteRenderer = look;
    run.newSpriteplane1 = spriteNamed("newSpriteplane1");
    run.newSpriteplane2 = spriteNamed("newSpriteplane2");
    run.newSpriteplane3 = spriteNamed("newSpriteplane3");
    run.newSpriteplane5 = spriteNamed("newSpriteplane5");
    run.newSpriteplane6 = spriteNamed("newSpriteplane6");
    run.newSpriteplane7 = spriteNamed("newSpriteplane7");
    run.newSpriteplane8 = spriteNamed("newSpriteplane8");
    run.newSpriteplane9 = spriteNamed("newSpriteplane9");
    run.newSpriteplane11 = spriteNamed("newSpriteplane11");
    run.newSpriteplane22 = spriteNamed("newSpriteplane22");
    run.newSpriteplane33 = spriteNamed("newSpriteplane33");
    run.newSpriteplane55 = spriteNamed("newSpriteplane55");
    run.newSpriteRhino = spriteNamed("newSpriteRhino");
    run.newplayerIcon = make("newplayerIcon").addComponent<platform::ui::Image>();

    run.ScoreText = text("ScoreText");
    run.jewelScoreText = text("jewelScoreText");
    run.bestDistanceScoreText = text("bestDistanceScoreText");
    run.theText = text("theText");
    run.topPanel = panel("topPanel");
    run.bonusImg = panel("bonusImg");
    run.bonusText = text("bonusText");
    run.neededDistance = text("neededDistance");
    run.neededDistanceM = text("neededDistanceM");
    run.yourSlider = make("yourSlider").addComponent<platform::ui::Slider>();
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
    // The ticking of the slow-down, the rhino's run and the counting go on until stopped.
    for (const auto& looping : {run.tikSound, run.rhinoSound, run.rhinoRun}) looping->loop = true;
    run.playerMagnet = magnet.ref();
    run.extraMagnetrigid = magnetArea;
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
    run.rhinoButton = make("rhinoButton").addComponent<platform::ui::Button>();
    run.slowButton = make("slowButton").addComponent<platform::ui::Button>();
    run.rhinoCounterText = text("rhinoCounterText");
    run.slowDownText = text("slowDownText");
    run.loseSound = sound("loseSound");
    run.dizzySound = sound("dizzySound");
    run.dizzyEffect = panel("dizzyEffect");
    run.countingScore = sound("countingScore");
    run.countingScore->loop = true;
    run.highscoreImgObjstamp = sound("highscoreImgObjstamp");
    run.buttonAppearSound = sound("buttonAppearSound");
    run.clickSound = sound("clickSound");
    // This panel, like the others named in the list below, is made active and hidden at the very
    // end, through object(), which throws if a listed name was never made.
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

    // The scene starts as a run scene does: the indicators, the panels and
    // the result buttons hidden.
    for (const char* hidden :
         {"magnetImage", "rhinoImage", "superImage", "slowImage", "magnetText", "rhinoText", "superText", "slowText",
          "magnetBack", "rhinoBack", "superback", "slowback", "superEffect", "driverImg", "dizzyEffect",
          "gameOverPanel", "continueButton", "moreGamesButton", "mainMenuButton", "restartButton", "continuePanel",
          "sorryText", "buyDiamondsButton", "buyDiamondsButtonLoading", "pausePanel"})
        object(hidden).setActive(false);
}

}  // namespace run_test
