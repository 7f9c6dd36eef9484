#pragma once
// Turns a picture by an angle for the software renderer, which otherwise turns
// every rotated sprite afresh in every frame. The result is the picture's
// bounding box at that angle, the picture centred in it, sampled bilinearly on
// premultiplied colour (no dark fringes along see-through edges).

#include "platform/render/svg_raster.h"

namespace platform::render {

// `source` in any 32-bit format; the result is 32-bit ARGB. Degrees turn
// counter-clockwise on screen; the flips are applied before turning (as the
// renderer does). Null if `source` is not a usable 32-bit picture.
SurfacePtr rotatePicture(SDL_Surface& source, double degrees, bool flipX, bool flipY);

}  // namespace platform::render
