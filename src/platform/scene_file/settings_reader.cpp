/*
 * Reads typed values out of one component's JSON settings and turns a misfit into a SettingsError.
 * The constructors check the keys against the known list once; each typed read then goes through
 * find, where an absent key gives the caller's fallback and a present one must have the right type
 * and range. Object paths need a reader made with a GameObject. The reader holds only a reference
 * to the JSON, so the JSON must outlive it.
 */
#include "platform/scene_file/settings_reader.h"

#include <cmath>
#include <limits>

#include "platform/core/transform.h"

namespace platform::scene_file {
namespace {

std::string settingName(std::string_view key) { return "setting \"" + std::string(key) + "\""; }

// Gives -1 for a character that is no hex digit, which parseColor must test before it joins the
// two halves of a byte.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

platform::Color parseColor(const std::string& text) {
    // The length is checked first, so text[0] is read only when it exists.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw SettingsError("a colour must be \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    // The last byte is the alpha: it stays 255, opaque, when the text has only six digits.
    std::uint8_t bytes[4] = {255, 255, 255, 255};
    // i stands just before a pair of digits. For "#3a2416" it takes 0, 2 and 4, reading 3a, 24 and
    // 16 as 58, 36 and 22 into bytes 0 to 2; at 6 a seven-character text ends, while a
    // nine-character one fills the alpha.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) throw SettingsError("the colour \"" + text + "\" has a character that is not a hex digit");
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return platform::Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

SettingsReader::SettingsReader(const nlohmann::json& settings, platform::GameObject& object,
                               std::initializer_list<std::string_view> known)
    : settings_(settings), object_(&object) {
    checkKnown(known);
}

SettingsReader::SettingsReader(const nlohmann::json& settings, std::initializer_list<std::string_view> known)
    : settings_(settings) {
    checkKnown(known);
}

void SettingsReader::checkKnown(std::initializer_list<std::string_view> known) const {
    if (settings_.is_null()) return;
    if (!settings_.is_object()) throw SettingsError("settings must be an object");
    for (const auto& [key, value] : settings_.items()) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || k == key;
        if (!isKnown) throw SettingsError("unknown " + settingName(key));
    }
}

platform::GameObject& SettingsReader::self() const {
    // Reached by readers made without an object, for instance while a file's settings are prepared
    // at load.
    if (object_ == nullptr) throw SettingsError("these settings belong to no object yet");
    return *object_;
}

const nlohmann::json* SettingsReader::find(std::string_view key) const {
    // Null settings pass checkKnown and end here, so each typed read on them gives its fallback.
    if (!settings_.is_object()) return nullptr;
    const auto it = settings_.find(key);
    // A key whose value is null counts as present, so the typed reads refuse it instead of falling
    // back.
    return it == settings_.end() ? nullptr : &*it;
}

bool SettingsReader::has(std::string_view key) const { return find(key) != nullptr; }

float SettingsReader::number(std::string_view key, float fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    if (!value->is_number()) throw SettingsError(settingName(key) + " must be a number");
    const double d = value->get<double>();
    // The range is tested as a double, before the cast: 1e300 is finite there but beyond float,
    // and converting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw SettingsError(settingName(key) + " is out of range");
    return static_cast<float>(d);
}

int SettingsReader::integer(std::string_view key, int fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    // 5.0 is stored as a floating number, so it is refused here although its value is whole.
    if (!value->is_number_integer()) throw SettingsError(settingName(key) + " must be a whole number");
    // Reading 64 bits first lets 3000000000 be seen as it is and refused, where an int would have
    // lost it.
    const auto i = value->get<long long>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        throw SettingsError(settingName(key) + " is out of range");
    return static_cast<int>(i);
}

bool SettingsReader::boolean(std::string_view key, bool fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) throw SettingsError(settingName(key) + " must be true or false");
    return value->get<bool>();
}

std::string SettingsReader::text(std::string_view key, std::string fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) throw SettingsError(settingName(key) + " must be a text");
    return value->get<std::string>();
}

platform::Vec2 SettingsReader::vec2(std::string_view key, platform::Vec2 fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number())
        throw SettingsError(settingName(key) + " must be [x, y]");
    const double x = (*value)[0].get<double>();
    const double y = (*value)[1].get<double>();
    constexpr double limit = 1.0e6;  // far beyond any level
    // The limit applies to each coordinate by itself, in both directions, and exactly 1.0e6 still
    // passes.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > limit || std::fabs(y) > limit)
        throw SettingsError(settingName(key) + " is out of range");
    return {static_cast<float>(x), static_cast<float>(y)};
}

platform::Color SettingsReader::color(std::string_view key, platform::Color fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) throw SettingsError(settingName(key) + " must be \"#rrggbb\" or \"#rrggbbaa\"");
    try {
        return parseColor(value->get<std::string>());
    } catch (const SettingsError& e) {
        // parseColor knows only the text, so the setting's name is put in front here.
        throw SettingsError(settingName(key) + ": " + e.what());
    }
}

platform::GameObject& SettingsReader::object(std::string_view key) const {
    const nlohmann::json* value = find(key);
    // Asked for before the key is looked at, so a reader without an object throws even when the
    // key is absent.
    platform::GameObject& own = self();
    if (value == nullptr) return own;
    if (!value->is_string()) throw SettingsError(settingName(key) + " must be an object path");
    const std::string path = value->get<std::string>();
    if (path.empty() || path == ".") return own;
    platform::Transform* found = own.transform().find(path);
    if (found == nullptr)
        throw SettingsError(settingName(key) + ": no object \"" + path + "\" below \"" + own.name() + "\"");
    return found->gameObject();
}

// The component template calls this only when the key was given; with the key absent a missing
// component is a nullptr, not an error.
std::string SettingsReader::describeMissingComponent(std::string_view key,
                                                     const platform::GameObject& target) const {
    return settingName(key) + ": the object \"" + target.name() + "\" has no such component";
}

}  // namespace platform::scene_file
