#pragma once
// The picture of one frame: an SDL renderer on a resizable window, or SDL's
// software renderer on a surface for headless play and screenshots (no display,
// no video driver). Everything is laid out on the reference screen (1080 tall, as
// wide as the output's aspect) and scaled into the real output, so sprites are rasterised at the pixel size
// they really get.
//
// A frame: beginFrame(background), world and UI draws, then capture or save a
// screenshot if wanted, then endFrame() (which presents a window).
//
// The UI draws in reference coordinates with fillRect/drawSprite/drawTexture; the
// world pass (render_module.h) converts world units through a WorldView first.

#include "platform/render/color.h"
#include "platform/render/letterbox.h"
#include "platform/render/screen_geometry.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_texture_cache.h"
#include "platform/render/svg_raster.h"

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

// How a sprite or texture is placed in its rectangle.
struct DrawOptions {
    bool flipX = false;
    bool flipY = false;
    // Degrees, counter-clockwise on screen (as a world rotation about z looks).
    float rotation = 0.0f;
    // Horizontal and vertical texture offset of a repeating picture (0: none); see
    // wrapped_texture.h. Ignored for rotated draws.
    double offsetU = 0.0;
    double offsetV = 0.0;
};

struct WindowOptions {
    bool vsync = true;
};

class Renderer {
public:
    // A resizable landscape window. Null (logged) if no window or renderer can be made.
    static std::unique_ptr<Renderer> createWindowed(const std::string& title, int width, int height,
                                                    WindowOptions options = {});
    // A picture of width x height pixels in memory, drawn by the software renderer.
    static std::unique_ptr<Renderer> createHeadless(int width, int height);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    const Letterbox& letterbox() const { return letterbox_; }
    SpriteTextureCache& spriteTextures() { return *spriteTextures_; }

    // Clears the bars black and the reference screen to `background`, and limits
    // drawing to the reference screen. Re-reads the output size (window resizes).
    void beginFrame(Color background);
    // Presents a window; frees long-unused sprite textures.
    void endFrame();

    // --- reference coordinates (UI) ---
    void fillRect(const ScreenRect& reference, Color color);
    void drawSprite(const Sprite& sprite, const ScreenRect& reference, Color tint, const DrawOptions& options = {});
    // A texture the caller owns (a rendered text), whole or the `source` part, with
    // the blend mode the caller gave it.
    void drawTexture(SDL_Texture* texture, const SDL_Rect* source, const ScreenRect& reference, Color tint,
                     const DrawOptions& options = {});

    // Limits the next draws to a rectangle of the reference screen (a scrolling
    // list's window) within the screen; clearClip() goes back to the whole screen.
    void clipTo(const ScreenRect& reference);
    void clearClip();

    // --- output pixels (the world pass, already converted) ---
    void drawSpriteOutput(const Sprite& sprite, const ScreenRect& output, Color tint, const DrawOptions& options);
    void drawTextureOutput(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect* source,
                           const ScreenRect& output, Color tint, const DrawOptions& options);

    // --- pointer coordinates ---
    // A window position (SDL mouse or touch coordinates, in window points) in
    // output pixels, which differ on high-density screens.
    ScreenPoint windowToOutput(ScreenPoint window) const;
    ScreenPoint windowToReference(ScreenPoint window) const;

    // --- the picture ---
    // A copy of what has been drawn so far this frame (32-bit ARGB). Null if the
    // pixels cannot be read (logged).
    SurfacePtr capture() const;
    // The picture as a PNG file; false (logged) if it cannot be written.
    bool saveScreenshot(const std::filesystem::path& file) const;

    // Draw calls issued since beginFrame (the benchmark reads it).
    std::uint64_t drawCalls() const { return drawCalls_; }

private:
    Renderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target, bool ownsVideo);
    void refreshOutputSize();
    SDL_Rect viewportRect() const;
    // Fills the screen with the frame's background if nothing has yet.
    void fillBackground() const;
    void drawTurned(const Sprite& sprite, const ScreenRect& target, Color tint, const DrawOptions& options);
    void copy(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect* source,
              const ScreenRect& output, Color tint, const DrawOptions& options);
    // The copy of an unscaled texture with row bands: its see-through rows are
    // skipped and its opaque rows copied without blending.
    void copyInBands(const SpriteTexture& texture, const ScreenRect& output, Color tint, const DrawOptions& options);
    // The copy of an unscaled, upright texture with a span map
    // straight into a headless picture; false (nothing drawn) where it cannot.
    bool copyInSpans(const SpriteTexture& texture, const ScreenRect& output, Color tint, const DrawOptions& options);

    // A see-through fill (a dim layer over the screen) in the software renderer:
    // SDL blends a filled rectangle pixel by pixel about three times slower than
    // it copies a texture with an alpha of its own, so large fills copy a part of
    // a screen-sized texture of their colour instead. Kept per colour, a few at most.
    bool fillByCopy(const ScreenRect& output, Color color, std::uint8_t alpha);
    struct FillTexture {
        std::uint32_t rgb = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    std::vector<FillTexture> fillTextures_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless only
    bool ownsVideo_ = false;
    Letterbox letterbox_{};
    SafeInsets insets_{};
    std::unique_ptr<SpriteTextureCache> spriteTextures_;
    std::uint64_t drawCalls_ = 0;
    Color background_{};
    // The frame's background is still to be filled (before the first drawing;
    // capture() fills it too).
    mutable bool backgroundPending_ = false;
};

// Writes a surface as PNG; false (logged) on failure.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace platform::render
