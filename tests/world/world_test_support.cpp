#include "world_test_support.h"

#include <cmath>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "hub/ads/interstitial_ad_manager.h"

namespace world_test {
namespace {

// A full fill rate and a fixed seed keep ad requests repeatable. At the fixture's step,
// seconds(1.0) runs 60 frames and seconds(3.0) runs 180.
platform::ads::SimulatedAdSettings quickAds() {
    platform::ads::SimulatedAdSettings settings;
    settings.fillRate = 1.0;
    settings.loadDelaySeconds = 1.0;
    settings.interstitialSeconds = 3.0;
    settings.seed = 3;
    return settings;
}

// The name matters more than the sound: plays() and stops() match events by it. The samples are
// zeros.
platform::audio::ClipPtr clipNamed(std::string name) {
    auto clip = std::make_shared<platform::audio::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(platform::audio::kSampleRate / 4, 0);
    return clip;
}

// The step given here is the same constant that frames() passes to runFrame(), and the fixed seed
// makes runs repeat.
game::assembly::Settings rigSettings() {
    game::assembly::Settings settings;
    settings.frameSeconds = frameSeconds;
    settings.seed = 5;
    // No files of the game: the tests make their own objects and clips.
    settings.assets = std::filesystem::temp_directory_path() / "runner-world-tests-none";
    settings.sounds = false;
    settings.texts = false;
    settings.ads = quickAds();
    settings.adUnits = game::hub::AdUnitIds{"test/rewarded", "test/interstitial", "test/banner"};
    settings.adOverlay = false;
    return settings;
}

}  // namespace

// The other members are taken out of runner, so it has to stay declared before them in the class.
WorldTest::WorldTest()
    : runner(rigSettings()),
      engine(runner.engine()),
      store(runner.store()),
      silence(runner.modules().silence()),
      provider(*runner.ads()) {

    // The builder runs at load time, not here, so it sees whatever extraBuild holds by then.
    engine.scenes().add("mainJungle", [this](platform::Scene& s) { buildRunScene(s); });
    for (const char* other : {"beach", "cave", "start"}) engine.scenes().add(other, [](platform::Scene&) {});
    store.setInt("asGuest", 1);
    // The timer is a static shared by all tests in the process, so each fixture resets it.
    game::move_sc::timer = 0.0f;
}

WorldTest::~WorldTest() = default;

void WorldTest::buildRunScene(platform::Scene& s) {
    platform::GameObject& camera = s.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<game::hub::interstitialAdManager>();

    platform::GameObject& playerObj = object(s, "player", "Player", {0.0f, 0.0f});
    playerObj.addComponent<platform::physics::Rigidbody2D>().setBodyType(platform::physics::BodyType::Kinematic);
    playerObj.addComponent<platform::physics::BoxCollider2D>().setSize({1.0f, 1.0f});
    auto& run = playerObj.addComponent<game::move_sc>();
    run.setEnabled(false);  // the test plays the run's part
    run.ScoreText = s.createObject("ScoreText").addComponent<platform::ui::Text>();
    run.jewelScoreText = s.createObject("jewelScoreText").addComponent<platform::ui::Text>();

    // Comes last, so that a test's additions can already find the camera and the player.
    if (extraBuild) extraBuild(s);
}

// ASSERT_TRUE ends this function only; the calling test goes on unless it checks for a fatal
// failure.
void WorldTest::loadRun() { ASSERT_TRUE(engine.scenes().load("mainJungle")); }

void WorldTest::frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(frameSeconds);
}

void WorldTest::seconds(double s) { frames(static_cast<int>(std::lround(s / frameSeconds))); }

// Runs nothing if the target has already been reached. The cap on frames ends the loop when the
// clock stands still; it reports no failure, so the test must check the clock itself.
void WorldTest::untilClock(double target) {
    for (int i = 0; i < 1000000 && clock() < target; ++i) engine.runFrame(frameSeconds);
}

platform::Scene& WorldTest::scene() const { return *engine.activeScene(); }

platform::GameObject& WorldTest::playerObject() const { return *engine.find("player"); }

game::move_sc& WorldTest::player() const { return *playerObject().getComponent<game::move_sc>(); }

void WorldTest::build(const std::function<void(platform::Scene&)>& fill) {
    platform::Scene& s = scene();
    // Lives until the function returns, so it ends only after fill has finished.
    const platform::Scene::BuildScope scope(s);
    fill(s);
}

platform::GameObject& WorldTest::object(platform::Scene& s, const std::string& name, const std::string& tag,
                                        platform::Vec2 at) {
    platform::GameObject& o = s.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(platform::Vec3(at));
    return o;
}

platform::GameObject& WorldTest::trigger(platform::Scene& s, const std::string& name, const std::string& tag,
                                         platform::Vec2 at, platform::Vec2 size, int sortingOrder) {
    platform::GameObject& o = object(s, name, tag, at);
    auto& box = o.addComponent<platform::physics::BoxCollider2D>();
    box.setSize(size);
    box.setTrigger(true);
    o.addComponent<platform::render::SpriteRenderer>().setSortingOrder(sortingOrder);
    return o;
}

// Object and clip share the name, so the same string serves countNamed() and plays().
platform::Ref<platform::audio::AudioSource> WorldTest::sound(platform::Scene& s, const std::string& name) {
    return s.createObject(name).addComponent<platform::audio::AudioSource>(clipNamed(name));
}

int WorldTest::countNamed(std::string_view name) const {
    int n = 0;
    // An object whose destruction was requested can still be in the list, so it is left out of the
    // count.
    for (const auto& o : scene().objects()) n += (o->name() == name && !o->destroyRequested()) ? 1 : 0;
    return n;
}

// Counts over the backend's whole event list, which the fixture does not clear: compare the
// numbers before and after a step to see what that step played.
int WorldTest::plays(std::string_view clip) const {
    int n = 0;
    for (const auto& e : silence->events())
        n += (e.kind == platform::audio::SilentBackend::Event::Kind::play && e.clip == clip) ? 1 : 0;
    return n;
}

int WorldTest::stops(std::string_view clip) const {
    int n = 0;
    for (const auto& e : silence->events())
        n += (e.kind == platform::audio::SilentBackend::Event::Kind::stop && e.clip == clip) ? 1 : 0;
    return n;
}

// False both when no ad is showing and when the ad on show is of another kind.
bool WorldTest::interstitialOnShow() const {
    const auto showing = provider.showing();
    return showing.has_value() && showing->kind == platform::ads::ShowingAd::Kind::interstitial;
}

}  // namespace world_test
