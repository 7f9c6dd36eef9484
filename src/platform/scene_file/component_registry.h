#pragma once
// The names a tile pattern file gives its components, and how each one is added
// to an object of a copy.
//
// In a pattern file (pattern_format.h) an object lists its game components by
// registered name, each with its settings:
//
//   "components": [ { "type": "batMovement" },
//                   { "type": "eagleMOvement", "settings": { "theSpeed": 7 } } ]
//
// Each object of a copy is built in this order: name, tag, layer, transform;
// its engine parts from the object's own fields (sprite renderer, animator,
// rigid body, colliders, sound); its children; then its "components", in the
// order written. So a factory finds the AudioSource, Rigidbody2D, colliders and
// SpriteRenderer of its object, and every object below it, already in place.
//
// How the world's components join (one function in src/world, called by whoever
// builds a run scene next to registerEngineComponents):
//
//   void registerWorldComponents(platform::scene_file::ComponentRegistry& registry) {
//       registry.add("eagleMOvement", [](platform::GameObject& object, const nlohmann::json& settings,
//                                        const platform::scene_file::BuildContext&) {
//           const platform::scene_file::SettingsReader read(settings, object, {"theSpeed", "playSound"});
//           auto& eagle = object.addComponent<eagleMOvement>();
//           eagle.theSpeed = read.number("theSpeed", 5.0f);
//           eagle.playSound = read.component<platform::audio::AudioSource>("playSound");
//       });
//   }
//
// A reference setting names an object of the same copy by path from the
// component's own object ("." or absent: the object itself; "Sound",
// "Body/Sound": below it). Bad settings (unknown key, wrong type, a path that
// names nothing) throw SettingsError naming the key; the loader adds the file
// and the object path. A file is built once on a hidden trial copy when it loads,
// so such faults are load errors, never a surprise in the middle of a run; the
// trial copy is hidden, so no created callback of a component runs on it.

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}
namespace platform::render {
class SpriteLibrary;
}
namespace platform::audio {
class SoundBank;
}
namespace platform::ui {
class Text;
class TextTable;
}  // namespace platform::ui

namespace platform::scene_file {

class ButtonAction;
class OperationTable;
class TextStyles;

// A setting a factory cannot use. The message names the setting; the loader
// adds where it was.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a factory may reach while it builds: the pictures and the sounds, and
// for screens the text table, the text styles, the operations buttons call and
// the values the scene's builder fills into texts and actions ("price" → "5"
// for "{price}"; "restart" → "restartBeachScene" for "move_sc.{restart}"). The pictures and sounds
// may be missing (a tool or a test without them): a sprite or sound named in a
// file is then left empty, never an error; a text then shows its identifier.
// A style or an action named with no table to look it up in is an error.
struct BuildContext {
    platform::render::SpriteLibrary* sprites = nullptr;
    const platform::audio::SoundBank* sounds = nullptr;
    const platform::ui::TextTable* texts = nullptr;
    const TextStyles* styles = nullptr;
    const OperationTable* operations = nullptr;
    std::map<std::string, std::string, std::less<>> values;
    // Where a screen's build collects the actions it made, to bind them all
    // once the screen stands (screen_file.cpp); null elsewhere: a copy of a row
    // template binds its own as it is created.
    std::vector<ButtonAction*>* madeActions = nullptr;
    // Called for every text built from an identifier, once its style is applied:
    // the game's rules for the language shown (the Arabic font). None: the style's font.
    std::function<void(platform::ui::Text& text, std::string_view id)> translatedText;
};

// Adds one component to `object` and configures it from `settings` (a JSON
// object; an empty object when the file gives none).
using ComponentFactory =
    std::function<void(platform::GameObject& object, const nlohmann::json& settings, const BuildContext& context)>;

// A component whose settings are read once, when its file loads, into a
// builder that only applies them: the UI's parts, which a screen has by the
// hundred, so that building a screen reads no JSON. The preparer throws
// SettingsError for settings it refuses; the prepared builder throws it for
// what only the context can tell (a missing picture or text).
using PreparedComponent = std::function<void(platform::GameObject& object, const BuildContext& context)>;
using ComponentPreparer = std::function<PreparedComponent(const nlohmann::json& settings)>;

class ComponentRegistry {
public:
    // A name taken already is refused (false) and logged; the first one stays.
    bool add(std::string name, ComponentFactory factory);
    bool addPrepared(std::string name, ComponentPreparer preparer);
    // nullptr for a name nobody registered (or one registered with a preparer).
    const ComponentFactory* find(std::string_view name) const;
    const ComponentPreparer* findPreparer(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr || findPreparer(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    bool taken(const std::string& name) const;
    std::map<std::string, ComponentFactory, std::less<>> factories_;
    std::map<std::string, ComponentPreparer, std::less<>> preparers_;
};

// The engine's own components under their class names: "SpriteRenderer",
// "Animator", "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D",
// "Rigidbody2D", "AudioSource" (settings in engine_components.cpp). An object's
// "sprite", "colliders", "rigidbody" and "sound" fields use the same factories.
void registerEngineComponents(ComponentRegistry& registry);
// The UI's parts: "RectTransform", "Image", "Panel", "Text", "Button",
// "Slider", "Scrollbar", "Dropdown", "InputField" (settings in
// ui_components.cpp, the fields of a screen file in screen_format.h).
// registerEngineComponents adds them too.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace platform::scene_file
