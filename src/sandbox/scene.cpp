// The world half of the sandbox: camera, backdrop, ground, plank, crate, jewel
// and fox. The widgets are in sandbox_ui.cpp.

#include "sandbox/scene.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "sandbox/art.h"
#include "sandbox/components.h"
#include "sandbox/ui.h"

#include <string>

namespace sandbox {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::physics::BodyType;
using platform::physics::BoxCollider2D;
using platform::physics::CircleCollider2D;
using platform::physics::Rigidbody2D;
using platform::render::SpriteRef;
using platform::render::SpriteRenderer;

// The camera shows 10 m of height (orthographic size 5): 17.78 m across on the
// 16:9 reference screen, 108 reference pixels to the metre.
constexpr float screenWidthMetres = 17.78f;
constexpr float screenHeightMetres = 10.0f;

// Sorting orders, back to front.
constexpr int backdropOrder = -10;
// Everything drawn here stands at z = 0, so these numbers, not depth, decide what covers what.
constexpr int groundOrder = -5;
constexpr int plankOrder = 0;
constexpr int pickupOrder = 1;
constexpr int crateOrder = 2;
constexpr int foxOrder = 3;

// Where things stand. The crate falls from between the two panels onto the
// plank; the plank's swing to the left carries it into the jewel.
constexpr Vec3 crateStart{0.5f, 4.0f, 0.0f};
constexpr Vec3 plankStart{0.0f, -1.5f, 0.0f};
// The top face lies at -1.5 + 0.25 = -1.25, and the plank reaches 2.5 m to either side of its
// centre.
constexpr Vec2 plankSize{5.0f, 0.5f};
constexpr Vec2 crateSize{0.9f, 0.9f};
// Level with the centre of a crate resting on the plank: -1.25 for the plank's top plus half a
// crate, 0.45, gives -0.8. Moving the plank or resizing the crate means moving this too.
constexpr Vec3 jewelSpot{-2.4f, -0.8f, 0.0f};
constexpr float jewelRadius = 0.3f;
// With a height of 1.1 the strip runs from y = -5.0, the screen's bottom edge, up to -3.9, the
// level that foxSpot counts from.
constexpr Vec3 groundCentre{0.0f, -4.45f, 0.0f};
constexpr float groundHeight = 1.1f;
constexpr float foxScale = 1.5f;
// The fox's feet are 0.56 m below the centre of its picture, on the grass.
constexpr Vec3 foxSpot{-6.6f, -3.9f + 0.56f * foxScale, 0.0f};

// Hands the renderer back so that a caller can go on to set its size, which the jewel and the fox
// leave alone.
SpriteRenderer& addSprite(GameObject& object, SpriteRef sprite, int order) {
    SpriteRenderer& renderer = object.addComponent<SpriteRenderer>(std::move(sprite));
    renderer.setSortingOrder(order);
    return renderer;
}

void buildCamera(platform::Scene& scene) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<platform::render::Camera>().setBackgroundColor(platform::Color::fromBytes(143, 208, 240));
}

void buildBackdrop(platform::Scene& scene) {
    GameObject& backdrop = scene.createObject(std::string(backdropName));
    SpriteRenderer& picture = addSprite(backdrop, spriteAt(scene, "engine/hill.svg"), backdropOrder);
    picture.setSize({screenWidthMetres, screenHeightMetres});
    backdrop.addComponent<BackdropScroll>().backdrop = &picture;
}

void buildGround(platform::Scene& scene) {
    GameObject& ground = scene.createObject("ground");
    ground.transform().setPosition(groundCentre);
    // The extra 0.2 m carries the strip 0.1 m past each side of the screen, so its ends stay out
    // of sight. The collider below takes the same size.
    addSprite(ground, groundSprite(), groundOrder).setSize({screenWidthMetres + 0.2f, groundHeight});
    // There is no Rigidbody2D on this object, which is what makes the strip static.
    ground.addComponent<BoxCollider2D>().setSize({screenWidthMetres + 0.2f, groundHeight});

    // The object named by groundName is this sliding plank, not the strip above, which is plainly
    // called "ground".
    GameObject& plank = scene.createObject(std::string(groundName));
    plank.transform().setPosition(plankStart);
    addSprite(plank, plankSprite(), plankOrder).setSize(plankSize);
    // Kinematic, so neither gravity nor the crate's weight moves it; GroundMover drives this body.
    plank.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    plank.addComponent<BoxCollider2D>().setSize(plankSize);
    plank.addComponent<GroundMover>();
}

void buildCrate(platform::Scene& scene) {
    GameObject& crate = scene.createObject(std::string(crateName));
    // Has to equal Pickup::collectorTag, which buildPickups leaves at its default; change one
    // alone and the crate no longer counts as the collector.
    crate.setTag("crate");
    crate.transform().setPosition(crateStart);
    addSprite(crate, crateSprite(), crateOrder).setSize(crateSize);
    Rigidbody2D& body = crate.addComponent<Rigidbody2D>();
    body.setBodyType(BodyType::Dynamic);
    body.setMass(1.0f);
    crate.addComponent<BoxCollider2D>().setSize(crateSize);
    // Uses the default limit of y = -7, where even the crate's top, at about -6.55, is below the
    // screen's edge at -5.
    crate.addComponent<Respawn>();
}

// Places no jewel itself: it makes one lasting sound object and a recipe for jewels, and leaves
// the making to PickupSpawner.
void buildPickups(platform::Scene& scene, const platform::audio::SoundBank* sounds) {
    GameObject& soundObject = scene.createObject(std::string(pickupSoundName));
    platform::Ref<platform::audio::AudioSource> pickupSound =
        &soundObject.addComponent<platform::audio::AudioSource>(sounds != nullptr ? sounds->find("jewel") : nullptr);

    const SpriteRef jewel = spriteAt(scene, "pickups/jewel.svg");
    // The recipe runs again for later jewels, after this function has returned, so it captures the
    // picture and the sound reference by value. The position is not part of it; the spawner holds
    // that as spot.
    const platform::Prefab pickup(std::string(pickupName), [jewel, pickupSound](platform::Scene& where)
                                                                         -> GameObject& {
        GameObject& object = where.createObject(std::string(pickupName));
        object.setTag("jewel");
        addSprite(object, jewel, pickupOrder);
        CircleCollider2D& trigger = object.addComponent<CircleCollider2D>();
        trigger.setRadius(jewelRadius);
        // As a trigger it reports the crate's overlap to Pickup without pushing the crate back.
        trigger.setTrigger(true);
        object.addComponent<Pickup>().pickupSound = pickupSound;
        return object;
    });
    PickupSpawner& spawner = scene.createObject("pickupSpawner").addComponent<PickupSpawner>();
    spawner.pickup = pickup;
    spawner.spot = jewelSpot;
}

void buildFox(platform::Scene& scene) {
    GameObject& fox = scene.createObject(std::string(foxName));
    fox.transform().setPosition(foxSpot);
    fox.transform().setLocalScale({foxScale, foxScale, 1.0f});
    addSprite(fox, spriteAt(scene, "characters/fox/run_0.svg"), foxOrder);
    fox.addComponent<platform::render::Animator>("Animation/2");
}

}  // namespace

void buildSandbox(platform::Scene& scene) {
    // May be null, and is passed on as it is: the jewel's and the button's builders test it and
    // give their AudioSource a null sound instead, so the scene is still built.
    const auto* sounds = scene.engine().service<platform::audio::SoundBank>();
    buildCamera(scene);
    buildBackdrop(scene);
    buildGround(scene);
    buildCrate(scene);
    buildPickups(scene, sounds);
    buildFox(scene);
    buildWidgets(scene, sounds);
}

}  // namespace sandbox
