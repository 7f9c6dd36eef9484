// The player: its body, the ground sensor, its look and the four characters'
// pictures, the effects it carries (super aura, dizzy stars, sparkle, the
// rhino's driver) and the magnet area that follows it.

#include <string>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "progress/runner_table.h"
#include "run/grounded.h"
#include "scenes/run_scene_parts.h"
#include "scenes/run_scene_settings.h"
#include "widgets/run_widgets.h"

namespace scenes::run_scene {

using widgets::MagnetFieldLook;
namespace {

using platform::GameObject;
using platform::render::SpriteRenderer;

// The magnet area's own radius; the extra magnet widens it to 6.
constexpr float magnetRadius = 2.5f;
constexpr platform::Color magnetTint{1.0f, 1.0f, 1.0f, 0.85f};

// A child carrying one sprite of the player's effects.
GameObject& effect(RunSceneBuild& build, GameObject& parent, const char* name, const char* sprite, platform::Vec2 at,
                   int order) {
    GameObject& object = build.scene.createObject(name, parent);
    object.transform().setLocalPosition({at.x, at.y, 0.0f});
    object.addComponent<SpriteRenderer>(build.art.sprite(sprite)).setSortingOrder(order);
    return object;
}

// A runner's picture from its folder of the runner table: "stand.svg" of
// runner 0 is characters/squirrel/stand.svg.
platform::render::SpriteRef runnerPicture(const RunArt& art, int runner, std::string_view file) {
    return art.sprite(std::string(progress::runners[static_cast<std::size_t>(runner)].spriteFolder) + "/" +
                      std::string(file));
}

void fillCharacterArt(RunSceneBuild& build) {
    game::move_sc& run = *build.run;
    const RunArt& art = build.art;
    enum Runner { squirrel, chipmunk, fox, raccoon };
    static_assert(progress::runners[chipmunk].name == "chipmunk" && progress::runners[fox].name == "fox",
                  "the swapped pictures below follow the runner table's order");
    // Characters 1 and 2 run in each other's picture and stand in their own
    // (docs/ART.md): newSpriteplane2 is the fox, newSpriteplane3 the chipmunk.
    run.newSpriteplane1 = runnerPicture(art, squirrel, "stand.svg");
    run.newSpriteplane2 = runnerPicture(art, fox, "stand.svg");
    run.newSpriteplane3 = runnerPicture(art, chipmunk, "stand.svg");
    run.newSpriteplane5 = runnerPicture(art, raccoon, "stand.svg");
    run.newSpriteplane6 = runnerPicture(art, squirrel, "death.svg");
    run.newSpriteplane7 = runnerPicture(art, chipmunk, "death.svg");
    run.newSpriteplane8 = runnerPicture(art, fox, "death.svg");
    run.newSpriteplane9 = runnerPicture(art, raccoon, "death.svg");
    run.newSpriteplane11 = runnerPicture(art, squirrel, "icon.svg");
    run.newSpriteplane33 = runnerPicture(art, chipmunk, "icon.svg");
    run.newSpriteplane22 = runnerPicture(art, fox, "icon.svg");
    run.newSpriteplane55 = runnerPicture(art, raccoon, "icon.svg");
    run.newSpriteRhino = art.sprite("animals/rhino/stand.svg");
}

}  // namespace

void buildPlayer(RunSceneBuild& build) {
    GameObject& player = build.scene.createObject("player");
    player.setTag("Player");
    player.transform().setPosition({playerStart.x, playerStart.y});

    auto& body = player.addComponent<platform::physics::Rigidbody2D>();
    body.setBodyType(platform::physics::BodyType::Dynamic);
    body.setMass(Body::mass);
    body.setGravityScale(Body::gravityScale);
    body.setConstraints({.freezePositionX = false, .freezePositionY = false, .freezeRotation = true});
    // Lying down (run_scene_settings.h).
    auto& capsule = player.addComponent<platform::physics::CapsuleCollider2D>();
    capsule.setDirection(platform::physics::CapsuleDirection::Horizontal);
    capsule.setSize(Body::capsuleSize);
    // The world slides under the player: nothing it stands on may drag it along.
    capsule.setFriction(0.0f);
    auto& look = player.addComponent<SpriteRenderer>();
    look.setSortingOrder(playerOrder);
    player.addComponent<platform::render::Animator>();
    game::move_sc& run = player.addComponent<game::move_sc>();
    build.player = &player;
    build.run = &run;

    GameObject& sensor = build.scene.createObject("groundCheck", player);
    sensor.setTag("theGroundCheck");
    auto& feet = sensor.addComponent<platform::physics::BoxCollider2D>();
    feet.setSize(Body::sensorSize);
    feet.setOffset(Body::sensorOffset);
    feet.setFriction(0.0f);
    sensor.addComponent<platform::render::Animator>();
    sensor.addComponent<game::grounded>();

    run.spriteRenderer = look;
    fillCharacterArt(build);

    GameObject& aura = effect(build, player, "superEffect", "effects/super_aura.svg", {0.0f, 0.0f}, effectBehindOrder);
    aura.setActive(false);
    run.superEffect = aura.ref();

    GameObject& dizzy = effect(build, player, "dizzyEffect", "effects/dizzy_0.svg", {0.0f, 0.95f}, effectFrontOrder);
    dizzy.addComponent<platform::render::Animator>("Animation/dizzy");
    dizzy.setActive(false);
    run.dizzyEffect = dizzy.ref();

    GameObject& sparkle = effect(build, player, "theParticle", "effects/sparkle.svg", {-0.7f, -0.2f}, effectFrontOrder);
    sparkle.setActive(false);
    run.theParticle = sparkle.ref();

    // The rider on the rhino: the character's standing picture with its feet
    // in the saddle, (-0.14, +1.06) m from the rhino's centre (docs/ART.md).
    GameObject& driverImg = build.scene.createObject("driverImg", player);
    GameObject& driver = build.scene.createObject("driver", driverImg);
    driver.transform().setLocalPosition({-0.14f, 1.06f, 0.0f});
    driver.addComponent<SpriteRenderer>().setSortingOrder(riderOrder);
    driverImg.setActive(false);
    run.driverImg = driverImg.ref();

    // The magnet area follows the player on its own (the run moves it each
    // frame), so it is no child of the player's body.
    GameObject& magnet = build.scene.createObject("playerMagnet");
    magnet.setTag("playerMagnet");
    magnet.transform().setPosition({playerStart.x + 2.5f, playerStart.y});
    auto& area = magnet.addComponent<platform::physics::CircleCollider2D>();
    area.setRadius(magnetRadius);
    area.setTrigger(true);
    // Its picture is a ring round the runner (widgets/run_widgets.h).
    GameObject& ring = build.scene.createObject("magnetField", magnet);
    ring.transform().setPosition({playerStart.x, playerStart.y});
    auto& field = ring.addComponent<SpriteRenderer>(build.art.sprite("effects/magnet_field.svg"));
    field.setSortingOrder(effectBehindOrder);
    field.setColor(magnetTint);
    ring.addComponent<MagnetFieldLook>(player.ref());
    run.playerMagnet = magnet.ref();
    run.extraMagnetrigid = area;
}

}  // namespace scenes::run_scene
