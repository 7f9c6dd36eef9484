// The engine's own components as a level file names them. An object's
// "sprite", "animator", "rigidbody", "colliders" and "sound" fields come here
// too (object_reader.cpp turns them into these entries).

#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/color.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/settings_reader.h"

namespace platform::scene_file {
namespace {

using platform::GameObject;
using nlohmann::json;
namespace physics = platform::physics;

// Both tests are written as not greater than zero, so a NaN is refused along with zero and
// negative sizes. The fallback passes through the same test.
platform::Vec2 positiveSize(const SettingsReader& read, platform::Vec2 fallback) {
    const platform::Vec2 size = read.vec2("size", fallback);
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) throw SettingsError("setting \"size\" must be greater than zero");
    return size;
}

void spriteRenderer(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object, {"sprite", "size", "sortingOrder", "color", "flipX"});
    auto& renderer = object.addComponent<platform::render::SpriteRenderer>();
    if (read.has("sprite")) {
        const std::string file = read.text("sprite", "");
        // The form of the path is checked before the library is asked, so a malformed path is
        // reported even when the context carries no sprite library.
        if (!platform::render::isSafeRelativePath(file) || !file.ends_with(".svg"))
            throw SettingsError("setting \"sprite\": \"" + file + "\" is not an SVG path below the sprite folder");
        // Without a library the picture is not looked up and the renderer is left without one; the
        // remaining settings still apply.
        if (context.sprites != nullptr) {
            platform::render::SpriteRef sprite = context.sprites->get(file);
            // An empty reference is turned into a SettingsError, which the builder catches and
            // reports with the component type and the object's path.
            if (!sprite) throw SettingsError("setting \"sprite\": no picture \"" + file + "\"");
            renderer.setSprite(std::move(sprite));
        }
    }
    // Size and colour are set only when the file names them. Otherwise the renderer keeps what it
    // already has, so the fallbacks given here are not defaults.
    if (read.has("size")) renderer.setSize(positiveSize(read, {1.0f, 1.0f}));
    renderer.setSortingOrder(read.integer("sortingOrder", 0));
    if (read.has("color")) renderer.setColor(read.color("color", platform::Color::white()));
    renderer.setFlipX(read.boolean("flipX", false));
}

void animator(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"controller"});
    const std::string controller = read.text("controller", "");
    // Checked before the component is added, so a refused controller leaves no Animator on the
    // object. Only the prefix is tested here.
    if (!controller.starts_with("Animation/"))
        throw SettingsError("setting \"controller\" must be a path beginning \"Animation/\"");
    object.addComponent<platform::render::Animator>(controller);
}

// The match is exact and case-sensitive. An unknown word is refused instead of being taken as
// dynamic, which is the default only when the key is absent.
physics::BodyType bodyTypeOf(const std::string& type) {
    if (type == "dynamic") return physics::BodyType::Dynamic;
    if (type == "kinematic") return physics::BodyType::Kinematic;
    if (type == "static") return physics::BodyType::Static;
    throw SettingsError("setting \"type\" must be dynamic, kinematic or static");
}

void rigidbody(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object,
                              {"type", "gravityScale", "mass", "freezeRotation", "freezeX", "freezeY", "linearDamping"});
    // Type, mass and damping are read and checked before the body is added, so a fault in one of
    // them leaves the object without a Rigidbody2D.
    const physics::BodyType type = bodyTypeOf(read.text("type", "dynamic"));
    // Zero stands for "no mass given": the setMass call below is then skipped and the body keeps
    // its own mass. A mass of 2.5 is passed on, while 0 in the file acts like a missing key.
    const float mass = read.number("mass", 0.0f);
    if (mass < 0.0f) throw SettingsError("setting \"mass\" must not be negative");
    const float damping = read.number("linearDamping", 0.0f);
    if (damping < 0.0f) throw SettingsError("setting \"linearDamping\" must not be negative");
    auto& body = object.addComponent<physics::Rigidbody2D>();
    body.setBodyType(type);
    // There is no sign check here, unlike mass and damping, so zero and negative scales go
    // through.
    body.setGravityScale(read.number("gravityScale", 1.0f));
    if (mass > 0.0f) body.setMass(mass);
    body.setLinearDamping(damping);
    // The three flags go in as one value, so an axis the file does not mention is passed as not
    // frozen.
    body.setConstraints({.freezePositionX = read.boolean("freezeX", false),
                         .freezePositionY = read.boolean("freezeY", false),
                         .freezeRotation = read.boolean("freezeRotation", false)});
}

// What every collider shares.
void colliderCommon(physics::Collider2D& collider, const SettingsReader& read) {
    collider.setTrigger(read.boolean("trigger", false));
    collider.setOffset(read.vec2("offset", {}));
    // The collider's current value is the fallback, so the collider must exist before this runs. A
    // file that gives only a friction of 0 changes the friction and writes the bounciness back as
    // it was.
    const float friction = read.number("friction", collider.friction());
    const float bounciness = read.number("bounciness", collider.bounciness());
    // Both values are checked before either is set.
    if (friction < 0.0f || bounciness < 0.0f) throw SettingsError("friction and bounciness must not be negative");
    collider.setFriction(friction);
    collider.setBounciness(bounciness);
}

void boxCollider(GameObject& object, const json& settings, const BuildContext&) {
    // The last four keys are the ones colliderCommon reads. A shared setting added there belongs
    // in the key lists of all three collider factories.
    const SettingsReader read(settings, object, {"size", "offset", "trigger", "friction", "bounciness"});
    const platform::Vec2 size = positiveSize(read, {1.0f, 1.0f});
    auto& box = object.addComponent<physics::BoxCollider2D>();
    box.setSize(size);
    colliderCommon(box, read);
}

void circleCollider(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object, {"radius", "offset", "trigger", "friction", "bounciness"});
    // The default radius of 0.5 makes a circle 1 across, matching the default 1 by 1 box.
    const float radius = read.number("radius", 0.5f);
    if (!(radius > 0.0f)) throw SettingsError("setting \"radius\" must be greater than zero");
    auto& circle = object.addComponent<physics::CircleCollider2D>();
    circle.setRadius(radius);
    colliderCommon(circle, read);
}

void capsuleCollider(GameObject& object, const json& settings, const BuildContext&) {
    const SettingsReader read(settings, object,
                              {"size", "direction", "offset", "trigger", "friction", "bounciness", "enabled"});
    // The default is taller than wide, which suits the default vertical direction. The size is
    // passed on as written; a horizontal direction does not swap its two numbers.
    const platform::Vec2 size = positiveSize(read, {0.5f, 1.0f});
    const std::string direction = read.text("direction", "vertical");
    if (direction != "vertical" && direction != "horizontal")
        throw SettingsError("setting \"direction\" must be vertical or horizontal");
    auto& capsule = object.addComponent<physics::CapsuleCollider2D>();
    capsule.setSize(size);
    // The check above has left just two possible words, so whatever is not vertical here is
    // horizontal.
    capsule.setDirection(direction == "vertical" ? physics::CapsuleDirection::Vertical
                                                 : physics::CapsuleDirection::Horizontal);
    colliderCommon(capsule, read);
    // A capsule can wait switched off until the game turns it on (the cave man who chases the runner).
    capsule.setEnabled(read.boolean("enabled", true));
}

void audioSource(GameObject& object, const json& settings, const BuildContext& context) {
    const SettingsReader read(settings, object, {"sound", "name", "loop", "volume", "playOnAwake"});
    // The reader turns a plain "sound" text into a "sound" setting, while the object form usually
    // gives "name". If both are present, "sound" wins.
    const std::string name = read.has("sound") ? read.text("sound", "") : read.text("name", "");
    if (name.empty()) throw SettingsError("a sound needs the name of a sound of the bank");
    const float volume = read.number("volume", 1.0f);
    if (volume < 0.0f || volume > 1.0f) throw SettingsError("setting \"volume\" must be from 0 to 1");
    platform::audio::ClipPtr clip;
    // With no bank the name goes unchecked and the source is made with a null clip; with a bank,
    // an unknown name is a fault.
    if (context.sounds != nullptr) {
        clip = context.sounds->find(name);
        if (!clip) throw SettingsError("no sound \"" + name + "\" in the bank");
    }
    auto& source = object.addComponent<platform::audio::AudioSource>(std::move(clip), read.boolean("loop", false),
                                                                      read.boolean("playOnAwake", false));
    source.volume = volume;
}

}  // namespace

// object_reader.cpp passes these same names to its component method for an object's short fields.
// Renaming one here alone makes the reader fail with an unknown component.
void registerEngineComponents(ComponentRegistry& registry) {
    registry.add("SpriteRenderer", spriteRenderer);
    registry.add("Animator", animator);
    registry.add("Rigidbody2D", rigidbody);
    registry.add("BoxCollider2D", boxCollider);
    registry.add("CircleCollider2D", circleCollider);
    registry.add("CapsuleCollider2D", capsuleCollider);
    registry.add("AudioSource", audioSource);
    registerUiComponents(registry);
}

}  // namespace platform::scene_file
