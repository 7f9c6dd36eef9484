#pragma once
// Colour helpers of the renderer over the engine's platform::Color (channels 0..1):
// the bytes the screen gets, and HTML colour notation ("#09B700").

#include "platform/core/color.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::render {

// A channel as a byte, clamped and rounded; NaN counts as 0.
std::uint8_t channelByte(float channel);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a basic colour name ("red", "white",
// "grey", ...). Anything else yields nothing, so the caller keeps its colour.
std::optional<Color> parseHtmlColor(std::string_view text);

}  // namespace platform::render
