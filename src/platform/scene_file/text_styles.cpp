/*
 * Builds the table of named text styles from a JSON file and answers lookups by name. load and
 * parse go through the scene file reader, which checks the JSON and the version, and end in
 * stylesOf. That walks "styles" and gives each entry to styleOf, whose SettingsError gets the
 * style's line and path added there. The first faulty style ends the load, so no partial table is
 * returned.
 */
#include "platform/scene_file/text_styles.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/scene_file/settings_reader.h"

namespace platform::scene_file {
namespace {

using platform::ui::TextAnchor;

// Screen files use these names too, through textAnchorNamed. They are compared exactly, so
// "MiddleLeft" is not found.
constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> anchorNames = {{
    {"upperLeft", TextAnchor::upperLeft},
    {"upperCenter", TextAnchor::upperCenter},
    {"upperRight", TextAnchor::upperRight},
    {"middleLeft", TextAnchor::middleLeft},
    {"middleCenter", TextAnchor::middleCenter},
    {"middleRight", TextAnchor::middleRight},
    {"lowerLeft", TextAnchor::lowerLeft},
    {"lowerCenter", TextAnchor::lowerCenter},
    {"lowerRight", TextAnchor::lowerRight},
}};

// Starts from the defaults of NamedTextStyle and overwrites only the fields that are given.
NamedTextStyle styleOf(const nlohmann::json& fields) {
    if (!fields.is_object()) throw SettingsError("a style must be an object");
    for (const auto& [key, value] : fields.items()) {
        // "comment" is in the list so that it is accepted, but nothing below reads it.
        bool known = false;
        for (std::string_view k : {"font", "size", "color", "alignment", "wrap", "minSize", "comment"})
            known = known || k == key;
        if (!known) throw SettingsError("unknown field \"" + key + "\"");
    }
    NamedTextStyle style;
    // An absent field gives nullopt, which leaves the default standing; a field of the wrong type
    // throws.
    const auto textField = [&](const char* key) -> std::optional<std::string> {
        const auto it = fields.find(key);
        if (it == fields.end()) return std::nullopt;
        if (!it->is_string()) throw SettingsError(std::string("\"") + key + "\" must be a text");
        return it->get<std::string>();
    };
    const auto sizeField = [&](const char* key, int fallback) {
        const auto it = fields.find(key);
        if (it == fields.end()) return fallback;
        // The range is tested at 64 bits, before the value is narrowed to int for the return.
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 400)
            throw SettingsError(std::string("\"") + key + "\" must be a whole number from 1 to 400");
        return it->get<int>();
    };
    if (auto font = textField("font")) style.font = std::move(*font);
    style.size = sizeField("size", style.size);
    // The fallback 0 skips the range test, so leaving "minSize" out means no shrinking, while
    // writing "minSize": 0 is an error.
    style.minSize = sizeField("minSize", 0);
    // Compared with the final size, default included: "minSize": 44 without a "size" fails because
    // 44 is above 40.
    if (style.minSize > style.size) throw SettingsError("\"minSize\" must not be above \"size\"");
    if (auto color = textField("color")) style.color = parseColor(*color);
    if (auto alignment = textField("alignment")) {
        const auto anchor = textAnchorNamed(*alignment);
        if (!anchor) throw SettingsError("\"alignment\" must be one of upperLeft ... lowerRight, not \"" + *alignment + "\"");
        style.alignment = *anchor;
    }
    if (const auto wrap = fields.find("wrap"); wrap != fields.end()) {
        if (!wrap->is_boolean()) throw SettingsError("\"wrap\" must be true or false");
        style.wrap = wrap->get<bool>();
    }
    return style;
}

std::optional<TextStyles> stylesOf(const SceneFile& file, LoadError& error) {
    for (const auto& [key, value] : file.document.items()) {
        if (key != "version" && key != "styles" && key != "comment") {
            error.line = lineOfKey(file.text, key);
            error.message = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    const auto styles = file.document.find("styles");
    if (styles == file.document.end() || !styles->is_object()) {
        // The same answer serves a missing "styles" and one that is not an object, so the line is
        // simply the first.
        error.line = 1;
        error.message = "no \"styles\" object";
        return std::nullopt;
    }
    TextStyles table;
    for (const auto& [name, fields] : styles->items()) {
        try {
            table.set(name, styleOf(fields));
        } catch (const SettingsError& e) {
            // styleOf sees only the fields, so the name and the line of the style are added here.
            error.line = lineOfKey(file.text, name);
            error.objectPath = "styles/" + name;
            error.message = e.what();
            return std::nullopt;
        }
    }
    return table;
}

}  // namespace

void TextStyles::set(std::string name, NamedTextStyle style) {
    // An existing name is overwritten in place: a pointer from find then shows the new style, but
    // values copied from it are stale. The new generation tells their holders.
    styles_[std::move(name)] = std::move(style);
    generation_.renew();
}

std::optional<TextAnchor> textAnchorNamed(std::string_view name) {
    for (const auto& [n, anchor] : anchorNames)
        if (n == name) return anchor;
    return std::nullopt;
}

std::optional<TextStyles> TextStyles::load(const std::filesystem::path& path, LoadError& error) {
    const std::optional<SceneFile> file = readSceneFile(path, error);
    if (!file) return std::nullopt;
    return stylesOf(*file, error);
}

std::optional<TextStyles> TextStyles::parse(std::string name, std::string text, LoadError& error) {
    const std::optional<SceneFile> file = parseSceneText(std::move(name), std::move(text), error);
    if (!file) return std::nullopt;
    return stylesOf(*file, error);
}

const NamedTextStyle* TextStyles::find(std::string_view name) const {
    // The map's std::less<> compares a string_view directly, without a temporary string. The
    // pointer given back leads into this table and must not outlive it.
    const auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

}  // namespace platform::scene_file
