/*
 * Turns UTF-8 text into measured lines of single-font runs, then composes those runs into one ARGB
 * surface. Layout works in logical order: paragraphs are split at line breaks, wrapped by
 * measuring candidate pieces, and each finished line is built again to get its runs in display
 * order. Measuring and drawing both set script and direction on fonts that runs share, so shaping
 * has to be applied right before each SDL_ttf call. Rendering uses only the stored runs and
 * widths, so the fonts they point to must still be open by then.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/log.h"
#include "platform/ui/text_utf8.h"

namespace platform::ui {
namespace {

// The same test ends a word in wrapParagraph and trims a line's end, so whatever counts as a space
// here may hang past the wrap width without forcing a break.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000; }

// A run without a font or text, or one SDL_ttf fails to size, gets width 0 and takes no room in
// the line instead of failing the layout.
int measureRun(const TextRun& run) {
    if (run.font == nullptr || run.utf8.empty()) return 0;
    applyShaping(run);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Cuts one line (logical order) into runs and puts them in display order.
TextLine buildLine(FontLibrary& fonts, std::u32string_view line, TextDirection direction, const TextStyle& style) {
    TextLine out;
    out.direction = direction;
    // Levels and scripts are resolved over the whole line before anything is dropped, so index i
    // means the same character in all three sequences and direction marks can still take part.
    const std::vector<int> levels = resolveBidiLevels(line, direction);
    const std::vector<Script> scripts = resolveScripts(line);

    std::vector<TextRun> logical;
    FontLibrary::Choice previous;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Tabs draw as spaces; other control characters are dropped.
        char32_t c = line[i] == U'\t' ? U' ' : line[i];
        if (c < 0x20 || c == 0x7F || isInvisibleFormat(c)) continue;
        FontLibrary::Choice choice;
        // The previous choice is reused so that a letter and its accent share a font and are
        // shaped together. A mark at the start of the line, or after a character no font could
        // draw, picks a font for itself.
        if (i > 0 && scriptOf(c) == Script::inherited && previous.font != nullptr) {
            choice = previous;  // a mark stays with the letter it sits on
        } else {
            choice = fonts.pick(c, scripts[i], style.font, style.pixelSize);
        }
        previous = choice;
        // A character no font covers is left out, and it does not end the run: its neighbours
        // still join if their font, level and script agree.
        if (choice.font == nullptr) continue;
        const bool sameRun = !logical.empty() && logical.back().font == choice.font &&
                             logical.back().level == levels[i] && logical.back().script == scripts[i];
        if (!sameRun) {
            TextRun run;
            run.script = scripts[i];
            run.level = levels[i];
            run.font = choice.font;
            run.fontName = choice.name;
            logical.push_back(std::move(run));
        }
        logical.back().codePoints.push_back(c);
    }

    std::vector<int> runLevels;
    runLevels.reserve(logical.size());
    for (TextRun& run : logical) {
        // The UTF-8 copy must exist before measuring, because measureRun reads it and treats an
        // empty one as width 0.
        run.utf8 = encodeUtf8(run.codePoints);
        run.width = measureRun(run);
        runLevels.push_back(run.level);
    }
    // Moving runs out of the logical list relies on visualRunOrder giving each index once; a
    // repeated index would yield an emptied run.
    for (const std::size_t index : visualRunOrder(runLevels)) out.runs.push_back(std::move(logical[index]));

    // An empty line has no runs but still needs a height, so the metrics come from the style's
    // font, else the first run's font, else whichever font would draw a Latin letter.
    TTF_Font* metricsFont = fonts.font(style.font, style.pixelSize);
    if (metricsFont == nullptr && !out.runs.empty()) metricsFont = out.runs.front().font;
    if (metricsFont == nullptr) metricsFont = fonts.pick(U'A', Script::latin, style.font, style.pixelSize).font;
    int descent = 0;
    int lineSkip = 0;
    const auto takeMetrics = [&](TTF_Font* font) {
        if (font == nullptr) return;
        out.ascent = std::max(out.ascent, TTF_FontAscent(font));
        // SDL_ttf reports descent as a negative number below the baseline, hence the sign change.
        // With ascent 30, descent -8 and line skip 36, the height becomes max(36, 38) = 38.
        descent = std::max(descent, -TTF_FontDescent(font));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
    };
    takeMetrics(metricsFont);
    for (const TextRun& run : out.runs) {
        takeMetrics(run.font);
        out.width += run.width;
    }
    out.height = std::max(lineSkip, out.ascent + descent);
    return out;
}

// Builds a complete line just to read its width, so wrapping sees the same font choices and
// shaping as the final layout. The cost is a full shaping pass per call.
int measureLogical(FontLibrary& fonts, std::u32string_view piece, TextDirection direction, const TextStyle& style) {
    return buildLine(fonts, piece, direction, style).width;
}

std::u32string_view trimTrailingSpaces(std::u32string_view text) {
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Greedy wrap in logical order: words (with the spaces after them) are added
// while the line stays within the width; a word wider than the width is cut
// between characters.
std::vector<std::u32string> wrapParagraph(FontLibrary& fonts, std::u32string_view paragraph, TextDirection direction,
                                          const TextStyle& style) {
    std::vector<std::u32string> lines;
    // Without wrapping the paragraph is kept whole, trailing spaces included, and they count in
    // its width.
    if (style.wrapWidth <= 0) {
        lines.emplace_back(paragraph);
        return lines;
    }
    // Each word carries the spaces after it, so joining the words gives back the paragraph
    // exactly. Leading spaces form a word of their own.
    std::vector<std::u32string_view> words;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        std::size_t end = start;
        while (end < paragraph.size() && !isSpace(paragraph[end])) ++end;
        while (end < paragraph.size() && isSpace(paragraph[end])) ++end;
        words.push_back(paragraph.substr(start, end - start));
        start = end;
    }

    std::u32string current;
    int currentWidth = 0;
    for (std::u32string_view word : words) {
        const int bare = measureLogical(fonts, trimTrailingSpaces(word), direction, style);
        // Only the visible part has to fit, while the running width grows by the spaces too. With
        // a wrap width of 100 and a current width of 52, a word 45 wide bare and 52 with its space
        // is accepted at 97, and the width becomes 104, so the next word starts a new line.
        if (!current.empty() && currentWidth + bare <= style.wrapWidth) {
            current += word;
            currentWidth += measureLogical(fonts, word, direction, style);
            continue;
        }
        if (!current.empty()) {
            lines.emplace_back(trimTrailingSpaces(current));
            current.clear();
            currentWidth = 0;
        }
        // Cut a word that does not fit even on a line of its own.
        while (true) {
            const std::u32string_view bareRest = trimTrailingSpaces(word);
            // Stopping at one character guarantees an end: a single glyph wider than the wrap
            // width gets a line to itself.
            if (bareRest.size() <= 1 || measureLogical(fonts, bareRest, direction, style) <= style.wrapWidth) break;
            std::size_t fits = 1;  // the longest prefix within the width, at least one character
            std::size_t tooLong = bareRest.size();
            // Binary search in which the prefix of tooLong characters is known not to fit. For ten
            // characters of which six fit, it tries 5, 7 and 6, then stops with fits = 6.
            while (tooLong - fits > 1) {
                const std::size_t middle = fits + (tooLong - fits) / 2;
                if (measureLogical(fonts, bareRest.substr(0, middle), direction, style) <= style.wrapWidth) {
                    fits = middle;
                } else {
                    tooLong = middle;
                }
            }
            lines.emplace_back(word.substr(0, fits));
            word.remove_prefix(fits);
        }
        current = word;
        currentWidth = measureLogical(fonts, word, direction, style);
    }
    // An empty paragraph still yields one empty line, which keeps blank lines visible in the
    // layout.
    if (!current.empty() || lines.empty()) lines.emplace_back(trimTrailingSpaces(current));
    return lines;
}

}  // namespace

void applyShaping(const TextRun& run) {
    if (run.font == nullptr) return;
    TTF_SetFontScriptName(run.font, harfBuzzTag(run.script));
    TTF_SetFontDirection(run.font, run.level % 2 == 1 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

TextLayout layoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style) {
    TextLayout layout;
    const std::u32string all = decodeUtf8(text);
    std::size_t start = 0;
    // The bound includes the end of the text, so "a\n" gives two lines, the second empty, and an
    // empty text gives one.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string_view paragraph(all.data() + start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        // The direction is settled once per paragraph and passed to each wrapped line, so a line
        // that happens to begin with a Latin word keeps the direction of its Arabic paragraph.
        const TextDirection direction = paragraphDirection(paragraph);
        for (const std::u32string& line : wrapParagraph(fonts, paragraph, direction, style)) {
            layout.lines.push_back(buildLine(fonts, line, direction, style));
        }
        start = end + 1;
    }
    for (const TextLine& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    return layout;
}

SurfacePtr renderTextLayout(const TextLayout& layout, SDL_Color colour, HorizontalAlign align) {
    // Only the surface is clipped. Alignment below still uses the full layout width, and pixels
    // beyond the limit are skipped one by one.
    const int width = std::min(layout.width, maximumTextSurfaceSide);
    const int height = std::min(layout.height, maximumTextSurfaceSide);
    if (width <= 0 || height <= 0) return nullptr;

    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        log::error(std::string("text: could not make a surface: ") + SDL_GetError());
        return nullptr;
    }
    // Coverage first (the largest alpha any run puts on a pixel), colour at the end:
    // runs may overlap by a pixel or two and must not darken each other's edges.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const SDL_Color white{255, 255, 255, 255};

    int top = 0;
    for (const TextLine& line : layout.lines) {
        int x = 0;
        if (align == HorizontalAlign::center) x = (layout.width - line.width) / 2;
        if (align == HorizontalAlign::right) x = layout.width - line.width;
        const int baseline = top + line.ascent;
        for (const TextRun& run : line.runs) {
            if (run.font == nullptr || run.utf8.empty()) continue;
            applyShaping(run);
            SurfacePtr drawn(TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white));
            if (drawn && drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
                drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            }
            if (!drawn) {
                log::error(std::string("text: a run could not be drawn: ") + TTF_GetError());
                x += run.width;
                continue;
            }
            // SDL_ttf puts the baseline one font ascent below the top of its surface. In a line
            // with ascent 30, a run whose font has ascent 24 starts 6 pixels lower, so mixed fonts
            // share a baseline.
            const int runTop = baseline - TTF_FontAscent(run.font);
            for (int row = 0; row < drawn->h; ++row) {
                const int y = runTop + row;
                if (y < 0 || y >= height) continue;
                const auto* source = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(drawn->pixels) + static_cast<std::ptrdiff_t>(row) * drawn->pitch);
                for (int column = 0; column < drawn->w; ++column) {
                    const int px = x + column;
                    if (px < 0 || px >= width) continue;
                    const auto alpha = static_cast<std::uint8_t>(source[column] >> 24U);
                    std::uint8_t& cell = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                  static_cast<std::size_t>(px)];
                    cell = std::max(cell, alpha);
                }
            }
            // Advances by the measured width, not the drawn surface's, so positions agree with the
            // line width used for alignment.
            x += run.width;
        }
        top += line.height;
    }

    const std::uint32_t rgb = (static_cast<std::uint32_t>(colour.r) << 16U) |
                              (static_cast<std::uint32_t>(colour.g) << 8U) | static_cast<std::uint32_t>(colour.b);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t cov =
                coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // Scales coverage by the colour's alpha, rounding to nearest: coverage 10 with alpha
            // 200 gives (2000 + 127) / 255 = 8, where plain division would give 7.
            const std::uint32_t alpha = (cov * colour.a + 127U) / 255U;
            row[x] = (alpha << 24U) | rgb;
        }
    }
    return target;
}

}  // namespace platform::ui
