#pragma once
// The pieces to draw for a repeating texture shown with an offset: the picture
// slides by the offset (in texture widths and heights) and wraps around, so any
// offset, however large or negative, shows a seamless picture. A growing u slides
// the picture to the left, a growing v slides it down.
//
// Up to four pieces (split across the wrap line in x and in y). Their target
// rectangles are whole pixels and share edges exactly: no gap, no overlap.

#include <SDL2/SDL_rect.h>

#include <vector>

namespace platform::render {

struct TexturePiece {
    SDL_Rect source{};
    SDL_Rect target{};
};

struct WrappedDraw {
    int textureWidth = 0;
    int textureHeight = 0;
    // Target rectangle in output pixels (rounded to whole pixels inside).
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    double offsetU = 0.0;
    double offsetV = 0.0;
    bool flipX = false;
    bool flipY = false;
};

// The fractional part in [0, 1) of an offset; an infinite or NaN offset counts as 0.
double wrapOffset(double offset);

std::vector<TexturePiece> wrappedPieces(const WrappedDraw& draw);

}  // namespace platform::render
