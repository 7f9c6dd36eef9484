#pragma once
// A text's picture on the GPU (or the software renderer), kept between frames.
// Shaping and rasterising are the expensive part of drawing a text, so the
// texture is made again only when what it shows changes: the content, colour,
// font, size, wrap width or alignment, or the renderer it belongs to.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/ui/font_library.h"
#include "platform/ui/text_layout.h"

namespace platform::ui {

struct TextAppearance {
    std::string content;
    TextStyle style;
    SDL_Color colour{255, 255, 255, 255};

    bool operator==(const TextAppearance& other) const;
};

class TextTexture {
public:
    TextTexture();
    ~TextTexture();
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;
    TextTexture(TextTexture&& other) noexcept;
    TextTexture& operator=(TextTexture&& other) noexcept;

    // The texture for `appearance`, rendered only if it differs from the last one.
    // nullptr for an empty text or when no font could be opened.
    SDL_Texture* update(SDL_Renderer* renderer, FontLibrary& fonts, const TextAppearance& appearance);

    SDL_Texture* texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const TextLayout& layout() const { return layout_; }

    // How often this text was rasterised, and how often any text was.
    std::uint64_t renderCount() const { return renderCount_; }
    static std::uint64_t totalRenderCount();

    // Drops the texture (before its renderer is destroyed).
    void release();
    // Drops every text texture made on `renderer`: call before destroying a renderer.
    static void releaseAllOf(SDL_Renderer* renderer);

private:
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TextAppearance shown_;
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    TextLayout layout_;
    std::uint64_t renderCount_ = 0;
};

}  // namespace platform::ui
