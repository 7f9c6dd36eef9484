/*
 * Draws one frame into an SDL window or an in-memory surface, placing reference-screen rectangles
 * through a Letterbox rebuilt when the output changes. beginFrame opens a frame by refreshing the
 * size, clipping to the viewport and leaving the background pending; the first drawing, capture or
 * endFrame settles it. Sprites take the cheapest path that fits: span runs into a headless
 * surface, row bands, cached turned pictures, or a plain SDL copy. The clip, the pending flag and
 * the draw call count are shared by these paths, so any new one must settle the background before
 * it puts down pixels.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/render/wrapped_texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

// Smallest window the layout stays readable in (a landscape 16:9 strip).
constexpr int minimumWindowWidth = 320;
// Applied twice in createWindowed: to the requested size, and as the window's own minimum for
// later resizing by the user.
constexpr int minimumWindowHeight = 180;

// The two flags are separate bits, so a picture flipped both ways carries both; SDL's enum has no
// name for that sum, hence the int and the cast.
SDL_RendererFlip flipOf(const DrawOptions& options) {
    int flip = SDL_FLIP_NONE;
    if (options.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (options.flipY) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

// NaN and infinity are refused before any rectangle is turned into whole pixels, because casting
// such a float to int is undefined.
bool finiteRect(const ScreenRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// Packs the channels as 0xRRGGBB, so bytes 255, 128, 0 give 0xFF8000. Alpha is left out on purpose
// for fillByCopy, whose cached textures are keyed by colour and get their alpha at each copy.
std::uint32_t rgbOf(Color color) {
    return (std::uint32_t{channelByte(color.r)} << 16) | (std::uint32_t{channelByte(color.g)} << 8) |
           std::uint32_t{channelByte(color.b)};
}

// Adds alpha as the top byte, the form the span drawing takes its tint in: alpha 128 over 0xFF8000
// gives 0x80FF8000.
std::uint32_t argbOf(Color color) { return (std::uint32_t{channelByte(color.a)} << 24) | rgbOf(color); }

// The pieces of a texture copied unscaled at `output`: one, or those of a
// repeating picture's offset.
std::vector<TexturePiece> unscaledPieces(const SpriteTexture& texture, const ScreenRect& output,
                                         const DrawOptions& options) {
    // An offset that wrapOffset reduces to zero in both directions leaves the picture where it is,
    // so the single whole piece below is enough.
    if (wrapOffset(options.offsetU) != 0.0 || wrapOffset(options.offsetV) != 0.0) {
        const WrappedDraw draw{texture.width, texture.height, output.x, output.y, output.w, output.h,
                               options.offsetU, options.offsetV, options.flipX, options.flipY};
        return wrappedPieces(draw);
    }
    // The casts lose nothing when the rectangle was rounded first, as drawSpriteOutput does under
    // exact sizing. Source and target have the same size here, which lets the callers copy row for
    // row.
    return {TexturePiece{SDL_Rect{0, 0, texture.width, texture.height},
                         SDL_Rect{static_cast<int>(output.x), static_cast<int>(output.y), texture.width,
                                  texture.height}}};
}

}  // namespace

// Builds video, window and renderer in that order, and each failure undoes the steps before it in
// reverse. On success the Renderer owns them, including the duty to quit the video subsystem.
std::unique_ptr<Renderer> Renderer::createWindowed(const std::string& title, int width, int height,
                                                   WindowOptions options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    // A request for 200 x 100 becomes 320 x 180. Each side is raised on its own, so the requested
    // aspect can change.
    width = std::max(width, minimumWindowWidth);
    height = std::max(height, minimumWindowHeight);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        log::error(std::string("no window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, minimumWindowWidth, minimumWindowHeight);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Without an accelerated driver the window is still made, drawn by SDL's software renderer and
    // without the vsync flag. The constructor notices this from the renderer's flags and picks its
    // texture cache to match.
    if (renderer == nullptr) {
        log::warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        log::error(std::string("no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(window, renderer, nullptr, true));
}

// Needs no video subsystem, so the Renderer is made with ownsVideo false and a null window; that
// null is what headless() tests. Sides from 1 to 16384 pixels are accepted.
std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log::error("headless picture of " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels is not a usable size");
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target == nullptr) {
        log::error(std::string("no headless picture: ") + SDL_GetError());
        return nullptr;
    }
    // The renderer draws into the surface's own pixels and does not own it. The surface therefore
    // has to outlive the renderer, and is freed here if no renderer could be made.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        log::error(std::string("no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(nullptr, renderer, target, false));
}

// Takes over the handles it is given and chooses how sprite textures are sized. Software drawing
// gets textures of the exact pixel size, so they can be copied unscaled; accelerated drawing gets
// stepped sizes and lets the renderer scale them.
Renderer::Renderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* target, bool ownsVideo)
    : window_(window), renderer_(renderer), target_(target), ownsVideo_(ownsVideo) {
    SDL_RendererInfo info{};
    // A target surface already means software. For a window the renderer is asked, and if it
    // cannot answer it is treated as accelerated.
    const bool software = target_ != nullptr || (SDL_GetRendererInfo(renderer_, &info) == 0 &&
                                                 (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    if (software) {
        // The software blitter copies unscaled, same-format pictures fastest.
        const Uint32 format = target_ != nullptr ? target_->format->format : SDL_GetWindowPixelFormat(window_);
        // A headless picture is a surface of ours: large textures are copied
        // into it run by run (span_map.h).
        spriteTextures_ = std::make_unique<SpriteTextureCache>(renderer_, TextureSizing::exact, false, format,
                                                               target_ != nullptr);
    } else {
        spriteTextures_ = std::make_unique<SpriteTextureCache>(renderer_, TextureSizing::steps, true);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    refreshOutputSize();
}

Renderer::~Renderer() {
    // The order matters: SDL frees a renderer's remaining textures along with it, so destroying
    // one afterwards would use a dead handle. The surface and window follow because the renderer
    // draws into them, and the video subsystem goes last.
    for (const FillTexture& fill : fillTextures_) SDL_DestroyTexture(fill.texture);
    spriteTextures_.reset();  // textures go before their renderer
    SDL_DestroyRenderer(renderer_);
    if (target_ != nullptr) SDL_FreeSurface(target_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Runs at construction and at each beginFrame, so the letterbox is valid before the first frame
// and follows window resizes. It is rebuilt only when the size or the safe insets differ, while
// the current screen is published on each call.
void Renderer::refreshOutputSize() {
    int width = 0;
    int height = 0;
    // If the size cannot be read, a headless picture falls back to its surface's size and a window
    // to 0 x 0.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        width = target_ != nullptr ? target_->w : 0;
        height = target_ != nullptr ? target_->h : 0;
    }
    const SafeInsets insets = safeAreaInsets();
    if (width != letterbox_.outputWidth() || height != letterbox_.outputHeight() || !(insets == insets_)) {
        letterbox_ = Letterbox(width, height, insets);
        insets_ = insets;
    }
    // The UI lays itself out on the screen this renderer draws.
    setCurrentScreen(ScreenLayout{letterbox_.referenceScreenWidth(), letterbox_.safeArea()});
}

void Renderer::beginFrame(Color background) {
    refreshOutputSize();
    drawCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Only bars beside the screen need the black (a full-screen fill costs
    // about as much as copying a full-screen picture in software).
    const SDL_Rect view = viewportRect();
    const SDL_Rect output{0, 0, letterbox_.outputWidth(), letterbox_.outputHeight()};
    // When the viewport equals the whole output there are no bars, and the clear is skipped.
    if (SDL_RectEquals(&view, &output) == SDL_FALSE) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // The background is filled in just before the first drawing, unless that
    // is an opaque picture over the whole screen.
    background_ = background;
    backgroundPending_ = true;
    // Keeps drawings off the bars. clearClip returns to this same rectangle, not to an unclipped
    // output.
    SDL_RenderSetClipRect(renderer_, &view);
}

SDL_Rect Renderer::viewportRect() const {
    const ScreenRect& view = letterbox_.viewport();
    return SDL_Rect{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.w),
                    static_cast<int>(view.h)};
}

// Runs before each drawing but works once per frame, as the flag makes later calls return at once.
// It is const, with a mutable flag, so that capture can call it too.
void Renderer::fillBackground() const {
    if (!backgroundPending_) return;
    backgroundPending_ = false;
    SDL_Rect clip{};
    // The first drawing may come after clipTo, when filling under that clip would leave the rest
    // of the screen without background. The clip is therefore saved, widened to the viewport and
    // put back.
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    const SDL_Rect view = viewportRect();
    SDL_RenderSetClipRect(renderer_, &view);
    // The draw blend mode and colour are not restored afterwards, so a caller that relies on them
    // must set them after this call, as fillRect does.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channelByte(background_.r), channelByte(background_.g),
                           channelByte(background_.b), 255);
    SDL_RenderFillRect(renderer_, &view);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

// Intersects the rectangle with the viewport, so a clip cannot open up the bars. With a viewport
// from 0 to 200, a request from 100 to 250 is cut to a width of 100.
void Renderer::clipTo(const ScreenRect& reference) {
    const ScreenRect& view = letterbox_.viewport();
    const ScreenRect output = letterbox_.toOutput(reference);
    const float left = std::max(output.x, view.x);
    const float top = std::max(output.y, view.y);
    const float right = std::min(output.x + output.w, view.x + view.w);
    const float bottom = std::min(output.y + output.h, view.y + view.h);
    // A rectangle wholly outside the viewport gives a negative width or height here; it is raised
    // to 0 so that the clip is empty.
    const SDL_Rect clip{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                        std::max(0, static_cast<int>(std::lround(right - left))),
                        std::max(0, static_cast<int>(std::lround(bottom - top)))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Renderer::clearClip() {
    const ScreenRect& view = letterbox_.viewport();
    const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.w),
                        static_cast<int>(view.h)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Renderer::endFrame() {
    // A frame in which nothing was drawn still needs its background. The flush then carries SDL's
    // queued commands out, which is how they reach the surface of a headless picture that is not
    // presented.
    fillBackground();
    SDL_RenderFlush(renderer_);
    if (window_ != nullptr) SDL_RenderPresent(renderer_);
    spriteTextures_->endFrame();
}

void Renderer::fillRect(const ScreenRect& reference, Color color) {
    const ScreenRect output = letterbox_.toOutput(reference);
    if (!finiteRect(output) || output.w <= 0.0f || output.h <= 0.0f || channelByte(color.a) == 0) return;
    // Has to come before the blend mode and colour are set below, since it overwrites both.
    fillBackground();
    const std::uint8_t alpha = channelByte(color.a);
    // Where fillByCopy declines, it has drawn nothing, and the ordinary blended fill below takes
    // over.
    if (alpha != 255 && fillByCopy(output, color, alpha)) return;
    // An opaque fill needs no blending (much cheaper in software).
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channelByte(color.r), channelByte(color.g), channelByte(color.b), alpha);
    const SDL_FRect rect{output.x, output.y, output.w, output.h};
    SDL_RenderFillRectF(renderer_, &rect);
    ++drawCalls_;
}

bool Renderer::fillByCopy(const ScreenRect& output, Color color, std::uint8_t alpha) {
    // Only the software renderer of a headless picture, and only fills large
    // enough for the copy to pay (small ones blend quickly either way).
    constexpr float smallestCopied = 128.0f * 128.0f;
    constexpr std::size_t coloursKept = 4;
    // The limit is an area of 16384 pixels: 100 x 100 is left to the normal fill, while 200 x 100
    // is copied.
    if (target_ == nullptr || output.w * output.h < smallestCopied) return false;
    const int width = letterbox_.outputWidth();
    const int height = letterbox_.outputHeight();
    const SDL_Rect destination{static_cast<int>(std::lround(output.x)), static_cast<int>(std::lround(output.y)),
                               static_cast<int>(std::lround(output.w)), static_cast<int>(std::lround(output.h))};
    // The texture is one flat colour, so the part from its corner serves for any position. Its
    // size is held to the texture's, which is that of the output.
    SDL_Rect source{0, 0, std::min(destination.w, width), std::min(destination.h, height)};
    if (source.w <= 0 || source.h <= 0) return false;
    const std::uint32_t rgb = rgbOf(color);
    // Alpha is not compared, so a layer fading in or out keeps using one texture. The size is
    // compared because a resized window or output needs a texture of the new size.
    auto found = std::find_if(fillTextures_.begin(), fillTextures_.end(), [&](const FillTexture& fill) {
        return fill.rgb == rgb && fill.width == width && fill.height == height;
    });
    if (found == fillTextures_.end()) {
        // At four textures the one made first is dropped, however recently it was used. A frame
        // cycling through more than four large see-through colours would rebuild a screen-sized
        // texture for each miss.
        if (fillTextures_.size() >= coloursKept) {
            SDL_DestroyTexture(fillTextures_.front().texture);
            fillTextures_.erase(fillTextures_.begin());
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture == nullptr) return false;
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                                rgb);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * static_cast<int>(sizeof(std::uint32_t)));
        fillTextures_.push_back({rgb, texture, width, height});
        found = std::prev(fillTextures_.end());
    }
    SDL_SetTextureBlendMode(found->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(found->texture, alpha);
    SDL_Rect placed = destination;
    placed.w = source.w;
    placed.h = source.h;
    SDL_RenderCopy(renderer_, found->texture, &source, &placed);
    ++drawCalls_;
    return true;
}

void Renderer::drawSprite(const Sprite& sprite, const ScreenRect& reference, Color tint,
                          const DrawOptions& options) {
    drawSpriteOutput(sprite, letterbox_.toOutput(reference), tint, options);
}

void Renderer::drawTexture(SDL_Texture* texture, const SDL_Rect* source, const ScreenRect& reference, Color tint,
                           const DrawOptions& options) {
    if (texture == nullptr) return;
    int width = 0;
    int height = 0;
    // The full size is needed even when a source part is given, because copy works out wrapped
    // pieces from it.
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    drawTextureOutput(texture, width, height, source, letterbox_.toOutput(reference), tint, options);
}

// Rounds, discards what cannot be seen, then tries the copies from the most to the least
// specialised. The visibility test comes before the cache is asked, since asking may rasterise the
// sprite.
void Renderer::drawSpriteOutput(const Sprite& sprite, const ScreenRect& output, Color tint,
                                const DrawOptions& options) {
    if (!finiteRect(output) || channelByte(tint.a) == 0) return;
    ScreenRect target = output;
    if (spriteTextures_->sizing() == TextureSizing::exact) {
        // Whole pixels, so the texture made for exactly this size is copied unscaled.
        const float left = std::round(output.x);
        // Both edges are rounded and the size is taken from them, so sprites sharing an edge meet
        // without a gap. For x 10.4 and width 20.3 the edges 10.4 and 30.7 become 10 and 31, a
        // width of 21.
        const float top = std::round(output.y);
        target = ScreenRect{left, top, std::round(output.x + output.w) - left, std::round(output.y + output.h) - top};
    }
    // Written as a negated comparison so that NaN is refused as well. Sprites that round to less
    // than a pixel end here.
    if (!(target.w >= 1.0f) || !(target.h >= 1.0f)) return;
    const ScreenRect& view = letterbox_.viewport();
    // A rotated sprite can reach past its rectangle by up to half its diagonal.
    const float reach = options.rotation != 0.0f ? std::hypot(target.w, target.h) : 0.0f;
    // The margin is half the diagonal on each side: a turned 30 x 40 sprite has a diagonal of 50
    // and is tested with 25 pixels added all round.
    const ScreenRect bounds{target.x - reach / 2.0f, target.y - reach / 2.0f, target.w + reach, target.h + reach};
    if (!bounds.intersects(view)) return;  // off screen: no rasterisation either
    if (spriteTextures_->sizing() == TextureSizing::exact && options.rotation != 0.0f) {
        drawTurned(sprite, target, tint, options);
        return;
    }
    const SpriteTexture texture = spriteTextures_->get(sprite, target.w, target.h);
    if (texture.texture == nullptr) return;
    if (texture.spans && copyInSpans(texture, target, tint, options)) return;
    // Bands are rows of the unscaled texture from the top down, so the size must match and a
    // vertical flip is excluded. A horizontal flip leaves each row in its place and is allowed.
    if (texture.bands && options.rotation == 0.0f && !options.flipY && texture.width == static_cast<int>(target.w) &&
        texture.height == static_cast<int>(target.h)) {
        copyInBands(texture, target, tint, options);
        return;
    }
    // Blending is skipped only if neither the picture nor the tint lets anything through.
    const bool blend = !texture.opaque || channelByte(tint.a) < 255;
    SDL_SetTextureBlendMode(texture.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    copy(texture.texture, texture.width, texture.height, nullptr, target, tint, options);
}

void Renderer::drawTurned(const Sprite& sprite, const ScreenRect& target, Color tint, const DrawOptions& options) {
    // The software renderer would turn the picture again in every frame; a turned
    // texture per whole degree is made once and then only copied.
    const long degrees = std::lround(static_cast<double>(options.rotation));
    // The remainder of a negative number is negative in C++, hence the added 360: -30 becomes 330,
    // 725 becomes 5, and 359.6 rounds to 360 and becomes 0.
    const int turn = static_cast<int>(((degrees % 360) + 360) % 360);
    // Angles that round to upright go back with rotation 0, which gains them the span and band
    // copies. That exact zero also ends the recursion, as drawSpriteOutput comes here only for a
    // non-zero rotation.
    if (turn == 0) {
        DrawOptions upright = options;
        upright.rotation = 0.0f;
        drawSpriteOutput(sprite, target, tint, upright);
        return;
    }
    const SpriteTexture texture = spriteTextures_->getTurned(sprite, static_cast<int>(target.w),
                                                             static_cast<int>(target.h), turn, options.flipX,
                                                             options.flipY);
    if (texture.texture == nullptr) return;
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
    const float centreX = target.x + target.w / 2.0f;
    const float centreY = target.y + target.h / 2.0f;
    const float width = static_cast<float>(texture.width);
    const float height = static_cast<float>(texture.height);
    // The turned texture has its own size, so it is centred on the target's middle: a target at
    // 100 and 40 wide has its centre at 120, and a texture 56 wide goes to 92. Rounding keeps the
    // copy on whole pixels.
    const ScreenRect placed{std::round(centreX - width / 2.0f), std::round(centreY - height / 2.0f), width, height};
    // The flips and the turn are already in the cached picture; passing the options on would apply
    // them a second time.
    copy(texture.texture, texture.width, texture.height, nullptr, placed, tint, DrawOptions{});
}

void Renderer::drawTextureOutput(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect* source,
                                 const ScreenRect& output, Color tint, const DrawOptions& options) {
    if (texture == nullptr || !finiteRect(output) || output.w <= 0.0f || output.h <= 0.0f) return;
    if (channelByte(tint.a) == 0) return;
    const float reach = options.rotation != 0.0f ? std::hypot(output.w, output.h) : 0.0f;
    const ScreenRect bounds{output.x - reach / 2.0f, output.y - reach / 2.0f, output.w + reach, output.h + reach};
    if (!bounds.intersects(letterbox_.viewport())) return;
    copy(texture, textureWidth, textureHeight, source, output, tint, options);
}

// Sets the tint but not the blend mode, which stays as the caller left it; drawTexture relies on
// this for textures it does not own.
void Renderer::copy(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect* source,
                    const ScreenRect& output, Color tint, const DrawOptions& options) {
    fillBackground();
    SDL_SetTextureColorMod(texture, channelByte(tint.r), channelByte(tint.g), channelByte(tint.b));
    SDL_SetTextureAlphaMod(texture, channelByte(tint.a));
    const SDL_RendererFlip flip = flipOf(options);

    const bool wrapped = wrapOffset(options.offsetU) != 0.0 || wrapOffset(options.offsetV) != 0.0;
    // Offsets count only for an upright draw of the whole texture. With a rotation or a source
    // part they are ignored and the single copy below is used.
    if (wrapped && options.rotation == 0.0f && source == nullptr) {
        const WrappedDraw draw{textureWidth, textureHeight, output.x, output.y, output.w, output.h,
                               options.offsetU, options.offsetV, options.flipX, options.flipY};
        for (const TexturePiece& piece : wrappedPieces(draw)) {
            SDL_RenderCopyEx(renderer_, texture, &piece.source, &piece.target, 0.0, nullptr, flip);
            ++drawCalls_;
        }
        return;
    }
    const SDL_FRect target{output.x, output.y, output.w, output.h};
    // SDL turns clockwise for positive angles while DrawOptions counts counter-clockwise, hence
    // the minus sign. The null centre makes it turn about the middle of the target.
    SDL_RenderCopyExF(renderer_, texture, source, &target, static_cast<double>(-options.rotation), nullptr, flip);
    ++drawCalls_;
}

void Renderer::copyInBands(const SpriteTexture& texture, const ScreenRect& output, Color tint,
                           const DrawOptions& options) {
    fillBackground();
    SDL_SetTextureColorMod(texture.texture, channelByte(tint.r), channelByte(tint.g), channelByte(tint.b));
    SDL_SetTextureAlphaMod(texture.texture, channelByte(tint.a));
    const bool seeThroughTint = channelByte(tint.a) < 255;
    const SDL_RendererFlip flip = flipOf(options);
    const std::vector<TexturePiece> pieces = unscaledPieces(texture, output, options);
    for (const TexturePiece& piece : pieces) {
        if (piece.source.h != piece.target.h) {  // not row for row: the piece whole
            SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyEx(renderer_, texture.texture, &piece.source, &piece.target, 0.0, nullptr, flip);
            ++drawCalls_;
            continue;
        }
        const int top = piece.source.y;
        const int bottom = piece.source.y + piece.source.h;
        for (const RowBand& band : *texture.bands) {
            // Cuts the band to the rows this piece shows. For a piece with source rows 20 to 69
            // placed at y 100, a band of 60 rows from row 30 gives rows 30 to 69, drawn 40 high at
            // y 110.
            const int from = std::max(top, band.firstRow);
            const int to = std::min(bottom, band.firstRow + band.rows);
            if (from >= to || band.kind == RowBand::Kind::clear) continue;
            // Even opaque rows must blend once the tint has an alpha below 255.
            const bool blend = band.kind == RowBand::Kind::mixed || seeThroughTint;
            SDL_SetTextureBlendMode(texture.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            const SDL_Rect source{piece.source.x, from, piece.source.w, to - from};
            const SDL_Rect target{piece.target.x, piece.target.y + (from - top), piece.target.w, to - from};
            SDL_RenderCopyEx(renderer_, texture.texture, &source, &target, 0.0, nullptr, flip);
            ++drawCalls_;
        }
    }
}

bool Renderer::copyInSpans(const SpriteTexture& texture, const ScreenRect& output, Color tint,
                           const DrawOptions& options) {
    // The runs are written as they stand in the texture, so turned, flipped or scaled draws are
    // refused before the background or the picture is touched.
    if (target_ == nullptr || options.rotation != 0.0f || options.flipX ||
        options.flipY || texture.width != static_cast<int>(output.w) || texture.height != static_cast<int>(output.h)) {
        return false;
    }
    const std::vector<TexturePiece> pieces = unscaledPieces(texture, output, options);
    const bool rowForRow = std::all_of(pieces.begin(), pieces.end(), [](const TexturePiece& piece) {
        return piece.source.w == piece.target.w && piece.source.h == piece.target.h;
    });
    if (!rowForRow) return false;
    // Writing into the surface bypasses SDL's clipping, so the clip is read back and handed to the
    // span drawing; without one, the surface's bounds serve.
    SDL_Rect clip{0, 0, target_->w, target_->h};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) SDL_RenderGetClipRect(renderer_, &clip);
    // An opaque picture over the whole screen hides the background: not filled.
    const SDL_Rect view = viewportRect();
    const SDL_Rect covered{static_cast<int>(output.x), static_cast<int>(output.y), texture.width, texture.height};
    SDL_Rect shown{};
    // Two things must cover the whole viewport before the fill may be dropped: the clip, or part
    // of the screen would stay unpainted, and the picture itself. Clearing the flag turns the
    // fillBackground call below into a no-op.
    if (backgroundPending_ && !texture.spans->seeThrough() && channelByte(tint.a) == 255 &&
        SDL_IntersectRect(&view, &clip, &shown) == SDL_TRUE && SDL_RectEquals(&shown, &view) == SDL_TRUE &&
        SDL_IntersectRect(&view, &covered, &shown) == SDL_TRUE && SDL_RectEquals(&shown, &view) == SDL_TRUE) {
        backgroundPending_ = false;
    }
    fillBackground();
    // What SDL has queued lands first; the runs go straight into the picture.
    SDL_RenderFlush(renderer_);
    for (const TexturePiece& piece : pieces) {
        if (!texture.spans->draw(*target_, clip, piece.source, piece.target.x, piece.target.y, argbOf(tint))) {
            return false;
        }
        ++drawCalls_;
    }
    return true;
}

// Scales by output size over window size: in a window 800 points wide with 1600 output pixels, x
// 100 becomes 200. A headless picture has no window points, and a window of zero size would divide
// by zero, so both return the position unchanged.
ScreenPoint Renderer::windowToOutput(ScreenPoint window) const {
    if (window_ == nullptr) return window;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) return window;
    return ScreenPoint{window.x * static_cast<float>(letterbox_.outputWidth()) / static_cast<float>(windowWidth),
                       window.y * static_cast<float>(letterbox_.outputHeight()) / static_cast<float>(windowHeight)};
}

ScreenPoint Renderer::windowToReference(ScreenPoint window) const {
    return letterbox_.toReference(windowToOutput(window));
}

SurfacePtr Renderer::capture() const {
    // Settles the pending background and the queued draws first, so the picture is complete up to
    // this call. For a window this belongs before endFrame, as SDL does not promise the back
    // buffer's content after presenting.
    fillBackground();
    SDL_RenderFlush(renderer_);
    if (target_ != nullptr) {
        // A separate copy, so drawing on into the target does not change a picture already
        // captured.
        SurfacePtr copy(SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!copy) log::error(std::string("screenshot: cannot copy the picture: ") + SDL_GetError());
        return copy;
    }
    const int width = letterbox_.outputWidth();
    const int height = letterbox_.outputHeight();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        log::error(std::string("screenshot: no surface: ") + SDL_GetError());
        return nullptr;
    }
    // The null rectangle asks for the whole output, so a window's black bars are part of the
    // picture.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        log::error(std::string("screenshot: cannot read the window's pixels: ") + SDL_GetError());
        return nullptr;
    }
    return surface;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    const SurfacePtr picture = capture();
    return picture && savePng(picture.get(), file);
}

bool savePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (surface == nullptr) return false;
    std::error_code error;
    // The error code overload keeps a failure from throwing, and its result is not examined: a
    // folder that could not be made shows up as a failed save below. A bare file name has no
    // parent and skips this step.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        log::error("cannot write the picture " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform::render
