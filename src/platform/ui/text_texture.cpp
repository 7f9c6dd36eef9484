/*
 * Keeps one text as an SDL texture and lays it out and draws it again only when its appearance or
 * renderer changes. Every object registers its address in a process-wide set from construction to
 * destruction, moves included. That lets all textures of a renderer be released together, which
 * has to happen before the renderer is destroyed, since SDL frees a renderer's textures with it.
 * The set and the render counter are unsynchronised.
 */
#include "platform/ui/text_texture.h"

#include <unordered_set>
#include <utility>

#include "platform/core/log.h"

namespace platform::ui {
namespace {

std::uint64_t allTextRenders = 0;

// Every live text texture, so a renderer about to go can take its textures with it.
std::unordered_set<TextTexture*>& liveTextures() {
    static auto* live = new std::unordered_set<TextTexture*>();  // never freed: texts may outlive static teardown
    return *live;
}

}  // namespace

// This is the key for reusing a texture: a new field that affects drawing must be compared here,
// or the old picture stays on screen.
bool TextAppearance::operator==(const TextAppearance& other) const {
    return content == other.content && style.font == other.style.font && style.pixelSize == other.style.pixelSize &&
           style.wrapWidth == other.style.wrapWidth && style.align == other.style.align && colour.r == other.colour.r &&
           colour.g == other.colour.g && colour.b == other.colour.b && colour.a == other.colour.a;
}

TextTexture::TextTexture() { liveTextures().insert(this); }

TextTexture::~TextTexture() {
    release();
    liveTextures().erase(this);
}

void TextTexture::releaseAllOf(SDL_Renderer* renderer) {
    // Releasing leaves the set unchanged, so the loop stays valid. It also clears the stored
    // renderer, so a later one at the same address cannot match a stale texture.
    for (TextTexture* text : liveTextures()) {
        if (text->renderer_ == renderer) text->release();
    }
}

TextTexture::TextTexture(TextTexture&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)),
      renderer_(std::exchange(other.renderer_, nullptr)),
      shown_(std::move(other.shown_)),
      valid_(std::exchange(other.valid_, false)),
      width_(other.width_),
      height_(other.height_),
      layout_(std::move(other.layout_)),
      renderCount_(other.renderCount_) {
    // The new address needs its own entry; the emptied source stays registered until it is
    // destroyed.
    liveTextures().insert(this);
}

TextTexture& TextTexture::operator=(TextTexture&& other) noexcept {
    if (this != &other) {
        // The old texture goes first, as its pointer is about to be overwritten. Both objects are
        // already registered, so the set needs no change.
        release();
        texture_ = std::exchange(other.texture_, nullptr);
        renderer_ = std::exchange(other.renderer_, nullptr);
        shown_ = std::move(other.shown_);
        valid_ = std::exchange(other.valid_, false);
        width_ = other.width_;
        height_ = other.height_;
        layout_ = std::move(other.layout_);
        renderCount_ = other.renderCount_;
    }
    return *this;
}

std::uint64_t TextTexture::totalRenderCount() { return allTextRenders; }

void TextTexture::release() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    valid_ = false;
}

SDL_Texture* TextTexture::update(SDL_Renderer* renderer, FontLibrary& fonts, const TextAppearance& appearance) {
    if (valid_ && renderer == renderer_ && appearance == shown_) return texture_;

    release();
    renderer_ = renderer;
    shown_ = appearance;
    // Set before anything can fail, so an empty or failed result is remembered too: the same
    // request returns nullptr again without a new attempt each frame until something changes or
    // release is called.
    valid_ = true;
    width_ = 0;
    height_ = 0;
    layout_ = TextLayout{};
    if (appearance.content.empty() || renderer == nullptr) return nullptr;

    layout_ = layoutText(fonts, appearance.content, appearance.style);
    // Counts layouts performed, including those that end without a texture.
    ++renderCount_;
    ++allTextRenders;
    const SurfacePtr surface = renderTextLayout(layout_, appearance.colour, appearance.style.align);
    if (!surface) return nullptr;
    texture_ = SDL_CreateTextureFromSurface(renderer, surface.get());
    if (texture_ == nullptr) {
        log::error(std::string("text: could not make a texture: ") + SDL_GetError());
        return nullptr;
    }
    // The surface holds plain colour with separate alpha, not premultiplied, which is what this
    // blend mode expects.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    width_ = surface->w;
    height_ = surface->h;
    return texture_;
}

}  // namespace platform::ui
