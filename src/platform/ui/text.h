#pragma once
// A text of the UI: content, colour, font, size and alignment inside the
// object's rectangle, wrapped at the rectangle's width. The shaped picture is
// kept between frames and made again only when content, colour, font, size or
// wrap width change (text_texture.h); a scale animation (a pulsing text) only
// scales the kept picture.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_texture.h"

namespace platform::ui {

enum class TextAnchor {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // A font by name ("NotoSans-Regular", "NotoSansArabic-Bold"); see font_library.h.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }

    // In canvas units (the reference screen's pixels).
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);

    TextAnchor alignment = TextAnchor::upperLeft;
    // Wrap at the rectangle's width; otherwise each line runs on as long as it is.
    bool wrap = true;
    // Shrink to fit: above 0 (and below the font size), a text too big for its
    // rectangle is drawn at the largest size from its font size down to this one
    // at which it fits (its width; wrapped, its height as well). A longer
    // translation then stays inside its button instead of running over it.
    int minFontSize = 0;

    // The size the text is drawn at in a rectangle of `rectSize` canvas units.
    int fittedFontSize(FontLibrary& fonts, Vec2 rectSize) const;

    void draw(UiPainter& painter, const UiFrame& frame) override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Text"; }

    // Where the last drawn picture went on the reference screen, and its texture.
    const render::ScreenRect& drawnRect() const { return drawnRect_; }
    const TextTexture& texture() const { return texture_; }
    // Width of the first `codePoints` characters of the first line, in canvas units
    // (the caret of an input field stands there).
    float prefixWidth(FontLibrary& fonts, std::size_t codePoints) const;
    // The appearance the text gets at an output scale (what is shaped and cached).
    TextAppearance appearanceAt(float outputScale, float rectWidth) const;
    TextAppearance appearanceAt(float outputScale, float rectWidth, int fontSize) const;
    // The size of the last drawing (after any shrinking).
    int drawnFontSize() const { return drawnFontSize_; }

    void onDestroy() override { texture_.release(); }

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 32;
    TextTexture texture_;
    render::ScreenRect drawnRect_{};
    int drawnFontSize_ = 0;
    // The last fit worked out, kept while what it depends on stays the same.
    struct Fit {
        std::string text, font;
        int fontSize = 0, minFontSize = 0;
        bool wrap = false;
        Vec2 rect{};
        int fitted = 0;
    };
    mutable Fit fit_;
};

HorizontalAlign horizontalOf(TextAnchor anchor);

}  // namespace platform::ui
