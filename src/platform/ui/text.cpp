/*
 * Draws a string inside a rectangle, shrinking its font if allowed. draw picks a size in canvas
 * units with fittedFontSize, appearanceAt converts it to output pixels, and the text texture
 * supplies the picture, which is then scaled back to the reference screen and aligned. The fit is
 * cached because each trial size costs a full text layout.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/render/color.h"
#include "platform/ui/text_utf8.h"

namespace platform::ui {
namespace {

enum class VerticalAlign { upper, middle, lower };

VerticalAlign verticalOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::upperLeft:
        case TextAnchor::upperCenter:
        case TextAnchor::upperRight: return VerticalAlign::upper;
        case TextAnchor::middleLeft:
        case TextAnchor::middleCenter:
        case TextAnchor::middleRight: return VerticalAlign::middle;
        case TextAnchor::lowerLeft:
        case TextAnchor::lowerCenter:
        case TextAnchor::lowerRight: break;
    }
    // The lower anchors leave the switch by break, so every path returns a value.
    return VerticalAlign::lower;
}

SDL_Color sdlColor(Color c) {
    return {render::channelByte(c.r), render::channelByte(c.g), render::channelByte(c.b), render::channelByte(c.a)};
}

}  // namespace

HorizontalAlign horizontalOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::upperLeft:
        case TextAnchor::middleLeft:
        case TextAnchor::lowerLeft: return HorizontalAlign::left;
        case TextAnchor::upperCenter:
        case TextAnchor::middleCenter:
        case TextAnchor::lowerCenter: return HorizontalAlign::center;
        case TextAnchor::upperRight:
        case TextAnchor::middleRight:
        case TextAnchor::lowerRight: break;
    }
    return HorizontalAlign::right;
}

Text::Text() : font_(defaultFontName) { raycastTarget = false; }

void Text::setFontSize(int size) { fontSize_ = std::clamp(size, minimumFontPixels, maximumFontPixels); }

TextAppearance Text::appearanceAt(float outputScale, float rectWidth) const {
    return appearanceAt(outputScale, rectWidth, fontSize_);
}

int Text::fittedFontSize(FontLibrary& fonts, Vec2 rectSize) const {
    // Written as a negated comparison so that a NaN width also counts as no width and keeps the
    // full size.
    if (minFontSize <= 0 || minFontSize >= fontSize_ || text_.empty() || !(rectSize.x > 0.0f)) return fontSize_;
    const Fit key{text_, font_, fontSize_, minFontSize, wrap, rectSize, 0};
    // A fitted size of 0 marks a cache never filled. Anything new that affects the layout in fits
    // must join this key, or a stale size is returned; colour and alignment do not affect it.
    if (fit_.fitted > 0 && fit_.text == key.text && fit_.font == key.font && fit_.fontSize == key.fontSize &&
        fit_.minFontSize == key.minFontSize && fit_.wrap == key.wrap && fit_.rect.x == key.rect.x &&
        fit_.rect.y == key.rect.y)
        return fit_.fitted;
    const auto fits = [&](int size) {
        TextStyle style;
        style.font = font_;
        style.pixelSize = size;
        // 0 stands for no wrapping, so a very narrow rectangle is held at 1 instead of rounding
        // down to it.
        style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(rectSize.x))) : 0;
        const TextLayout layout = layoutText(fonts, text_, style);
        // Height counts only for wrapped text in a rectangle that has a height; unwrapped text is
        // judged by width alone.
        return static_cast<float>(layout.width) <= rectSize.x &&
               (!wrap || !(rectSize.y > 0.0f) || static_cast<float>(layout.height) <= rectSize.y);
    };
    // Sizes that fit run from the minimum up to some size: find the largest.
    int fitted = minFontSize;
    if (fits(fontSize_)) {
        fitted = fontSize_;
    } else {
        // Binary search that remembers the last size that fitted. With a minimum of 10, a font
        // size of 32 and 24 the largest that fits, it tries 20, 26, 23, 24 and 25, and ends with
        // 24. If nothing fits, the minimum remains and the text may overrun its rectangle.
        int low = minFontSize, high = fontSize_ - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (fits(middle)) {
                fitted = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    fit_ = key;
    fit_.fitted = fitted;
    return fitted;
}

TextAppearance Text::appearanceAt(float outputScale, float rectWidth, int fontSize) const {
    TextAppearance appearance;
    appearance.content = text_;
    appearance.style.font = font_;
    // Font size and wrap width grow by the same factor, which keeps line breaks close to those of
    // the fit: at scale 1.5, size 32 becomes 48 and a width of 200 becomes 300.
    appearance.style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * outputScale)));
    // A rectangle without width (not laid out yet) does not wrap every character onto a line.
    const int wrapPixels = static_cast<int>(std::lround(rectWidth * outputScale));
    appearance.style.wrapWidth = wrap && wrapPixels >= 1 ? wrapPixels : 0;
    appearance.style.align = horizontalOf(alignment);
    appearance.colour = sdlColor(color());
    return appearance;
}

void Text::draw(UiPainter& painter, const UiFrame& frame) {
    // Reset first, so a draw that returns early leaves an empty rectangle and not the previous
    // frame's.
    drawnRect_ = {};
    const float outputScale = painter.outputScale();
    // The picture is shaped at the text's own size; the object's scale only stretches it.
    const float scaleX = std::fabs(frame.scale.x);
    const float scaleY = std::fabs(frame.scale.y);
    if (scaleX <= 0.0f || scaleY <= 0.0f) return;
    // The unscaled size is used for fitting and wrapping, so a scale animation neither changes the
    // font size nor moves line breaks.
    const int size = fittedFontSize(painter.fonts, {std::fabs(frame.size.x), std::fabs(frame.size.y)});
    drawnFontSize_ = size;
    SDL_Texture* picture = texture_.update(painter.renderer.sdl(), painter.fonts,
                                           appearanceAt(outputScale, std::fabs(frame.size.x), size));
    if (picture == nullptr) return;

    const render::ScreenRect rect = frame.screenRect();
    // Texture pixels go back to reference units before the object's scale applies: 300 pixels at
    // output scale 1.5 and object scale 1.2 give 240.
    const float w = static_cast<float>(texture_.width()) / outputScale * scaleX;
    const float h = static_cast<float>(texture_.height()) / outputScale * scaleY;
    float x = rect.x;
    // Text wider than the rectangle spills equally on both sides: 240 in a width of 200 starts 20
    // to the left.
    if (horizontalOf(alignment) == HorizontalAlign::center) x = rect.x + (rect.w - w) / 2.0f;
    if (horizontalOf(alignment) == HorizontalAlign::right) x = rect.right() - w;
    float y = rect.y;
    if (verticalOf(alignment) == VerticalAlign::middle) y = rect.y + (rect.h - h) / 2.0f;
    if (verticalOf(alignment) == VerticalAlign::lower) y = rect.bottom() - h;
    drawnRect_ = {x, y, w, h};
    // The tint is applied while drawing and is not part of the appearance, so a widget's pressed
    // or disabled look needs no new picture.
    painter.renderer.drawTexture(picture, nullptr, drawnRect_, tint());
}

float Text::prefixWidth(FontLibrary& fonts, std::size_t codePoints) const {
    if (codePoints == 0 || text_.empty()) return 0.0f;
    TextStyle style;
    style.font = font_;
    style.pixelSize = fontSize_;
    // The count is in code points but substr cuts bytes, so it is converted first; a character may
    // take several bytes in UTF-8, and a cut inside one would break it.
    const std::string prefix = text_.substr(0, byteOffsetOfCodePoint(text_, codePoints));
    const TextLayout layout = layoutText(fonts, prefix, style);
    // No wrap width is set, and the size is the full font size, not the shrunk one.
    return layout.lines.empty() ? 0.0f : static_cast<float>(layout.lines.back().width);
}

void Text::describe(nlohmann::json& out) const {
    out["text"] = text_;
    // Which face a language switched the text to (Arabic) shows in the dump.
    out["font"] = font_;
}

}  // namespace platform::ui
