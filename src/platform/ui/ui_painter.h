#pragma once
// What a UI graphic draws with: the renderer (reference-screen coordinates),
// the fonts, and the letterbox scale that turns canvas units into output
// pixels (texts are rasterised at the pixel size they really get).

#include "platform/render/renderer.h"
#include "platform/ui/font_library.h"

namespace platform::ui {

struct UiPainter {
    render::Renderer& renderer;
    FontLibrary& fonts;

    float outputScale() const {
        const float scale = renderer.letterbox().scale();
        return scale > 0.0f ? scale : 1.0f;
    }
};

}  // namespace platform::ui
