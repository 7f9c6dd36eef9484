#pragma once
// Rasterises SVG text with SDL2_image's built-in rasteriser. The only place that
// calls IMG_LoadSizedSVG_RW.

#include <SDL2/SDL_surface.h>

#include <memory>
#include <optional>
#include <string_view>

namespace platform::render {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// True when the text has an <svg> element with a positive width and height, or
// without them a positive viewBox: a picture with a size to draw at.
bool svgHasPictureSize(std::string_view svgText);

// The width and height the <svg> element declares, when both are whole
// numbers of pixels ("340" or "340px"): the size the picture comes out at
// unscaled, known without rasterising it.
struct SvgPixelSize {
    int width = 0;
    int height = 0;
};
std::optional<SvgPixelSize> svgWholePixelSize(std::string_view svgText);

// The picture scaled so that it is `width` pixels wide (height follows the
// picture's aspect); `width` 0 keeps its own size. Null if the text is no SVG.
SurfacePtr rasteriseSvg(std::string_view svgText, int width);

}  // namespace platform::render
