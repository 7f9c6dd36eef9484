// The world around the player while no tile stream draws it: the camera with
// its components, a sky for each world, a static floor that slides its
// picture, and the death zone under it.

#include <string>

#include "hub/ads/interstitial_ad_manager.h"
#include "hub/ads/rewarded_ad_script.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "progress/world_table.h"
#include "run/camera_shake.h"
#include "run/exit_code1.h"
#include "scenes/run_scene_course.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_settings.h"

namespace scenes::run_scene {
namespace {

using platform::Color;

// In the order of the world table.
constexpr WorldLook looks[] = {
    // forest: grass on dark earth under a pale morning sky
    {Color::fromBytes(0xa8, 0xdc, 0xf0), "#56b82e", "#2f7a17", "#8a5330", "#6e3f22", Color::fromBytes(0x3a, 0x24, 0x16)},
    // beach: dry sand on wet sand, shells, a deep summer sky
    {Color::fromBytes(0x6c, 0xc4, 0xf4), "#fff0d0", "#e2b67c", "#e2b67c", "#fffaf0", Color::fromBytes(0x3a, 0x24, 0x16)},
    // cave: rock ledges in the dark
    {Color::fromBytes(0x2b, 0x22, 0x33), "#9799a9", "#5d5f70", "#4a4452", "#35303b", Color::fromBytes(0xff, 0xfa, 0xf0)},
    // pharaoh: sandstone blocks under a hot sky
    {Color::fromBytes(0xff, 0xd5, 0x96), "#ffc870", "#c46a1a", "#e2ac62", "#a86d2c", Color::fromBytes(0x3a, 0x24, 0x16)},
    // ice: snow on blue ice
    {Color::fromBytes(0xcf, 0xee, 0xff), "#ffffff", "#8fd2ff", "#8fd2ff", "#2e90ea", Color::fromBytes(0x1a, 0x3a, 0x60)},
};

static_assert(std::size(looks) == progress::worlds.size(), "one look for every world of the table");

constexpr float floorWidth = 24.0f;  // metres: wider than the view by more than a repeat, so no edge shows
constexpr float floorDepth = 2.4f;
constexpr float pixelsPerMetre = 100.0f;
constexpr float patternRepeat = 1.0f;  // metres: the picture's pattern repeats every metre
// The Ground trigger reaches this far above the floor: a standing player's
// capsule (0.08 m above the floor) lies in it.
constexpr float groundTriggerReach = 0.2f;

// The floor's picture, one metre of pattern repeated so that it slides
// without a seam: a rim, a bumpy top band, specks in the body.
std::string floorSvg(const WorldLook& look) {
    const int width = static_cast<int>(floorWidth * pixelsPerMetre);
    const int height = static_cast<int>(floorDepth * pixelsPerMetre);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "\">";
    svg += "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
           std::string(look.body) + "\"/>";
    for (int x = 0; x < width; x += 100) {
        const std::string xs = std::to_string(x);
        svg += "<circle cx=\"" + std::to_string(x + 30) + "\" cy=\"92\" r=\"9\" fill=\"" + std::string(look.speckle) +
               "\"/>";
        svg += "<circle cx=\"" + std::to_string(x + 78) + "\" cy=\"150\" r=\"6\" fill=\"" + std::string(look.speckle) +
               "\"/>";
        svg += "<circle cx=\"" + std::to_string(x + 55) + "\" cy=\"205\" r=\"11\" fill=\"" +
               std::string(look.speckle) + "\"/>";
        // One bump of the top band per metre.
        svg += "<path d=\"M" + xs + " 0 H" + std::to_string(x + 100) + " V34 Q" + std::to_string(x + 75) + " 50 " +
               std::to_string(x + 50) + " 38 Q" + std::to_string(x + 25) + " 26 " + xs + " 38 Z\" fill=\"" +
               std::string(look.surface) + "\" stroke=\"" + std::string(look.edge) + "\" stroke-width=\"4\"/>";
    }
    svg += "<rect width=\"" + std::to_string(width) + "\" height=\"6\" fill=\"#3a2416\"/>";
    svg += "</svg>";
    return svg;
}

}  // namespace

const WorldLook& lookOf(int world) {
    const progress::WorldEntry* entry = progress::worldAt(world);
    return looks[static_cast<std::size_t>((entry != nullptr ? *entry : progress::firstWorld).index)];
}

void buildCamera(RunSceneBuild& build) {
    platform::GameObject& camera = build.scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, cameraZ});
    auto& view = camera.addComponent<platform::render::Camera>();
    view.setOrthographicSize(cameraSize);
    view.setBackgroundColor(build.look.sky);
    build.run->cameraShake = camera.addComponent<game::CameraShake>();
    camera.addComponent<game::hub::rewardedAdScript>();
    camera.addComponent<game::hub::interstitialAdManager>();
    camera.addComponent<game::ExitCode1>();
    build.camera = &camera;
}

void buildInterimGround(RunSceneBuild& build) {
    platform::GameObject& floor = build.scene.createObject("floor");
    floor.setTag("Ground");
    floor.transform().setPosition({0.0f, floorTop - floorDepth / 2.0f});
    auto& solid = floor.addComponent<platform::physics::BoxCollider2D>();
    solid.setSize({floorWidth, floorDepth});
    auto& touch = floor.addComponent<platform::physics::BoxCollider2D>();
    touch.setSize({floorWidth, floorDepth + 2.0f * groundTriggerReach});
    touch.setTrigger(true);
    // The picture slides on a child; the colliders stay where they are.
    platform::GameObject& picture = build.scene.createObject("floorPicture", floor);
    picture.transform().setLocalPosition({0.0f, floorPictureLift, 0.0f});
    auto& look = picture.addComponent<platform::render::SpriteRenderer>(
        platform::render::Sprite::fromSvg("interim floor " + std::to_string(build.world), floorSvg(build.look)));
    look.setSortingOrder(floorOrder);
    picture.addComponent<GroundScroll>(patternRepeat);

    platform::GameObject& deathZone = build.scene.createObject("deathPoint");
    deathZone.setTag("deathPoint");
    deathZone.transform().setPosition({0.0f, deathZoneY});
    auto& zone = deathZone.addComponent<platform::physics::BoxCollider2D>();
    zone.setSize({60.0f, 2.0f});
    zone.setTrigger(true);
}

void restartWorld(game::move_sc& run, int world) {
    // A world outside the table restarts the forest, the world every run falls back to.
    game::move_sc::Operation restart = game::move_sc::restartOperationOf(world);
    if (restart == nullptr) restart = game::move_sc::restartOperationOf(progress::firstWorld.index);
    if (restart != nullptr) (run.*restart)();
}

}  // namespace scenes::run_scene
