#pragma once
// Typed reading of one component's settings in a tile pattern, with errors that
// name the setting (SettingsError). Used by every component factory.
//
//   const SettingsReader read(settings, object, {"theSpeed", "playSound"});
//   eagle.theSpeed = read.number("theSpeed", 5.0f);
//   eagle.playSound = read.component<platform::audio::AudioSource>("playSound");
//
// The list of known keys makes a misspelt setting an error instead of a value
// silently left at its default.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/vec.h"
#include "platform/scene_file/component_registry.h"

namespace platform::scene_file {

// "#rrggbb" or "#rrggbbaa"; anything else throws SettingsError.
platform::Color parseColor(const std::string& text);

class SettingsReader {
public:
    // `settings` must be a JSON object (or null, read as empty); a key outside
    // `known` is a SettingsError.
    SettingsReader(const nlohmann::json& settings, platform::GameObject& object,
                   std::initializer_list<std::string_view> known);
    // Without an object: settings read once when a file loads, before any
    // object exists (object paths cannot be read then).
    SettingsReader(const nlohmann::json& settings, std::initializer_list<std::string_view> known);

    bool has(std::string_view key) const;
    float number(std::string_view key, float fallback) const;
    int integer(std::string_view key, int fallback) const;
    bool boolean(std::string_view key, bool fallback) const;
    std::string text(std::string_view key, std::string fallback) const;
    // [x, y]
    platform::Vec2 vec2(std::string_view key, platform::Vec2 fallback) const;
    platform::Color color(std::string_view key, platform::Color fallback) const;
    // The raw value (a list, say), or nullptr when absent.
    const nlohmann::json* raw(std::string_view key) const { return find(key); }

    // An object of the copy by path from this object: absent or "." is the object
    // itself; "Child/Grandchild" walks down. A path that names nothing throws.
    platform::GameObject& object(std::string_view key) const;
    // A component of that object. With the key absent: this object's own one, or
    // nullptr when it has none. With the key given, the object must carry one
    // (else SettingsError).
    template <class T>
    T* component(std::string_view key) const {
        platform::GameObject& target = object(key);
        T* found = target.getComponent<T>();
        if (found == nullptr && has(key)) throw SettingsError(describeMissingComponent(key, target));
        return found;
    }

    platform::GameObject& self() const;

private:
    const nlohmann::json* find(std::string_view key) const;
    std::string describeMissingComponent(std::string_view key, const platform::GameObject& target) const;

    void checkKnown(std::initializer_list<std::string_view> known) const;

    const nlohmann::json& settings_;
    platform::GameObject* object_ = nullptr;
};

}  // namespace platform::scene_file
