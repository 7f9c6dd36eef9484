#pragma once
// The screens' text styles by name, from one file (assets/ui/styles.json), so
// that a look is changed in one place and a screen file only says "caption":
//
//   { "version": 1,
//     "styles": {
//       "caption": { "font": "NotoSans-Bold", "size": 44, "color": "#3a2416",
//                    "alignment": "middleLeft", "minSize": 30 } } }
//
// "font" a font of the font library (default "NotoSans-Bold"); "size" in
// reference pixels (default 40); "color" "#rrggbb" or "#rrggbbaa" (default
// white); "alignment" one of upperLeft ... lowerRight (default middleCenter);
// "wrap" (default false); "minSize": the smallest size the text may shrink to
// so that it fits its box (default: it never shrinks). Any other key is an error.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/generation.h"
#include "platform/scene_file/load_error.h"
#include "platform/ui/text.h"

namespace platform::scene_file {

struct NamedTextStyle {
    std::string font = "NotoSans-Bold";
    int size = 40;
    platform::Color color = platform::Color::white();
    platform::ui::TextAnchor alignment = platform::ui::TextAnchor::middleCenter;
    bool wrap = false;
    int minSize = 0;  // 0: never shrinks
};

class TextStyles {
public:
    // nullopt with `error` filled (file, line, style) for a faulty file.
    static std::optional<TextStyles> load(const std::filesystem::path& file, LoadError& error);
    static std::optional<TextStyles> parse(std::string name, std::string text, LoadError& error);

    const NamedTextStyle* find(std::string_view name) const;
    void set(std::string name, NamedTextStyle style);
    std::size_t size() const { return styles_.size(); }
    // Changes whenever a style may have (every copy has its own): what find
    // gave stays good while the styles and their generation are the same.
    std::uint64_t generation() const { return generation_.value(); }

private:
    std::map<std::string, NamedTextStyle, std::less<>> styles_;
    platform::Generation generation_;
};

// "middleLeft" and the like; nullopt for any other text.
std::optional<platform::ui::TextAnchor> textAnchorNamed(std::string_view name);

}  // namespace platform::scene_file
