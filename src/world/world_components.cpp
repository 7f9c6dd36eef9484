/*
 * Ties component names to functions that add the matching component to an object and fill in its
 * settings. registerWorldComponents() makes one entry per kind; three templates cover the common
 * shapes (no settings, a sound, a background renderer), and the two kinds with a second setting
 * have functions of their own. Each function reads what it needs through a SettingsReader first,
 * then adds the component and assigns the values to its public fields.
 */
#include "world/world_components.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"
#include "world/backgrounds/scrolling_background.h"
#include "world/carriers/boat_movement.h"
#include "world/carriers/fallingboat_movement.h"
#include "world/carriers/land_movement.h"
#include "world/collectibles/jewel.h"
#include "world/collectibles/magnet_script.h"
#include "world/collectibles/nuts.h"
#include "world/hazards/destroy_obstacle.h"
#include "world/hazards/hazard_members.h"
#include "world/hazards/pendulum.h"
#include "world/hazards/rhino_movement.h"
#include "world/hazards/stop_boat.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/settings_reader.h"
#include "world/speed/tile_speed.h"
#include "world/stream/tile_end_check.h"
#include "world/stream/unload_this.h"

namespace game {
namespace {

using platform::scene_file::BuildContext;
using platform::scene_file::ComponentRegistry;
using platform::scene_file::SettingsReader;
using platform::GameObject;
using Sound = platform::audio::AudioSource;

// For kinds without settings: the reader gets an empty list of names, and nothing is read from it.
// T must be constructible without arguments, because addComponent<T>() passes none.
template <class T>
void plain(ComponentRegistry& registry, const char* name) {
    registry.add(name, [](GameObject& object, const nlohmann::json& settings, const BuildContext&) {
        const SettingsReader read(settings, object, {});
        object.addComponent<T>();
    });
}

// The kinds whose only setting is their sound.
template <class T>
void withSound(ComponentRegistry& registry, const char* name) {
    // T needs a playSound field that takes a Sound pointer. The sound is read before the component
    // is added, so if the read throws, the object is not left with a component that has no sound
    // assigned.
    registry.add(name, [](GameObject& object, const nlohmann::json& settings, const BuildContext&) {
        const SettingsReader read(settings, object, {"playSound"});
        Sound* sound = read.component<Sound>("playSound");
        object.addComponent<T>().playSound = sound;
    });
}

template <class T>
void background(ComponentRegistry& registry, const char* name) {
    // The same order as in withSound, with a sprite renderer in place of the sound; T needs a
    // bgRend field that can hold it.
    registry.add(name, [](GameObject& object, const nlohmann::json& settings, const BuildContext&) {
        const SettingsReader read(settings, object, {"bgRend"});
        auto* renderer = read.component<platform::render::SpriteRenderer>("bgRend");
        object.addComponent<T>().bgRend = renderer;
    });
}

}  // namespace

// The string is the name a kind is registered under, so changing its spelling, odd capitals
// included, breaks data that uses the old one. A new kind goes through the template that fits its
// settings, or gets its own function when none does.
void registerWorldComponents(ComponentRegistry& registry) {
    plain<tileSpeed>(registry, "tileSpeed");
    plain<landMovement>(registry, "landMovement");
    withSound<boatMovement>(registry, "boatMovement");
    // Written out because withSound handles the sound alone. A setting read here must also stand
    // in the reader's list of names, as "maxHeight" does; its fallback is 0.
    registry.add("fallingboatMovement", [](GameObject& object, const nlohmann::json& settings, const BuildContext&) {
        const SettingsReader read(settings, object, {"playSound", "maxHeight"});
        Sound* sound = read.component<Sound>("playSound");
        const float maxHeight = read.number("maxHeight", 0.0f);
        auto& boat = object.addComponent<fallingboatMovement>();
        boat.playSound = sound;
        boat.maxHeight = maxHeight;
    });

    plain<tileEndCheck>(registry, "tileEndCheck");
    plain<tileEndCheckDestroy>(registry, "tileEndCheckDestroy");
    plain<unloadThis>(registry, "unloadThis");

    plain<nuts>(registry, "nuts");
    plain<jewel>(registry, "jewel");
    plain<magnetScript>(registry, "magnetScript");

    withSound<ballMovement>(registry, "ballMovement");
    withSound<bananaMovement>(registry, "bananaMovement");
    withSound<batMovement>(registry, "batMovement");
    withSound<bearMovement>(registry, "bearMovement");
    withSound<bearMovement1>(registry, "bearMovement1");
    withSound<caveManMovement>(registry, "caveManMovement");
    withSound<caveManMovement1>(registry, "caveManMovement1");
    withSound<deathMovement>(registry, "deathMovement");
    withSound<dolphinMovement>(registry, "dolphinMovement");
    // Also written out for its second setting. The fallback of 5 is passed here and then assigned,
    // so it replaces whatever value theSpeed had when the component was constructed.
    registry.add("eagleMOvement", [](GameObject& object, const nlohmann::json& settings, const BuildContext&) {
        const SettingsReader read(settings, object, {"playSound", "theSpeed"});
        Sound* sound = read.component<Sound>("playSound");
        const float speed = read.number("theSpeed", 5.0f);
        auto& eagle = object.addComponent<eagleMOvement>();
        eagle.playSound = sound;
        eagle.theSpeed = speed;
    });
    withSound<fallingMovement>(registry, "fallingMovement");
    withSound<fireMovement>(registry, "fireMovement");
    withSound<fireMovement1>(registry, "fireMovement1");
    withSound<monkeyMovement>(registry, "monkeyMovement");
    withSound<raisingMovement>(registry, "raisingMovement");
    withSound<rockMovement>(registry, "rockMovement");
    withSound<seagullMovement>(registry, "seagullMovement");

    // These kinds take nothing from the settings, not even a sound; giving one a setting means
    // moving it off plain().
    plain<pendul>(registry, "pendul");
    plain<pendul1>(registry, "pendul1");
    plain<pendul2>(registry, "pendul2");
    plain<rhinoMovement>(registry, "rhinoMovement");
    plain<destroyObstacle>(registry, "destroyObstacle");
    plain<stopBoat>(registry, "stopBoat");

    // Two separate types share one template because both take their renderer through a field
    // called bgRend.
    background<scrollingBackground>(registry, "scrollingBackground");
    background<scrollingBackground1>(registry, "scrollingBackground1");
}

}  // namespace game
