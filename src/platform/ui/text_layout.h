#pragma once
// Lays a text out for drawing: paragraphs split at line breaks, wrapped within
// a width, each line cut into runs of one script, direction and font, the runs
// put in display order, then rasterised into one surface. SDL_ttf draws one
// font per call, so each run is rendered on its own and the line is composed.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/font_library.h"
#include "platform/ui/text_bidi.h"
#include "platform/ui/text_script.h"

namespace platform::ui {

enum class HorizontalAlign { left, center, right };

struct TextStyle {
    std::string font{defaultFontName};
    int pixelSize = 32;
    int wrapWidth = 0;  // in pixels; 0 keeps every paragraph on one line
    HorizontalAlign align = HorizontalAlign::left;
};

// One piece of a line drawn with one font call.
struct TextRun {
    std::u32string codePoints;
    std::string utf8;
    Script script = Script::common;
    int level = 0;  // odd: shaped right to left
    TTF_Font* font = nullptr;
    std::string fontName;
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;  // in display order, left to right
    int width = 0;
    int ascent = 0;
    int height = 0;
    TextDirection direction = TextDirection::leftToRight;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
};

// Biggest surface a text may make; longer lines are clipped rather than failing.
inline constexpr int maximumTextSurfaceSide = 8192;

TextLayout layoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style);

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An ARGB8888 surface of the laid-out text in `colour` (its alpha included);
// nullptr for an empty layout.
SurfacePtr renderTextLayout(const TextLayout& layout, SDL_Color colour, HorizontalAlign align);

// Sets a run's script and direction on its font before it is measured or drawn
// (fonts are shared between runs, so this is done at every use).
void applyShaping(const TextRun& run);

}  // namespace platform::ui
