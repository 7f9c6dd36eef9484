/*
 * Checks an SVG's size with a small scan of its text and has SDL_image draw it at a given width.
 * The scan finds the first <svg> tag, picks attributes out of it and judges their values, without
 * parsing the rest of the document. rasteriseSvg runs the same size check before it hands the text
 * over, and reports its own refusals through SDL_SetError, so callers can read the reason from
 * SDL_GetError.
 */
#include "platform/render/svg_raster.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_rwops.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform::render {
namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value of attribute `name` inside one tag's text, if present and quoted.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // The name must follow a space, so a search for "width" passes over "stroke-width".
        const bool startsWord = at > 0 && isSpace(tag[at - 1]);
        std::size_t p = at + name.size();
        at = p;
        if (!startsWord) continue;
        while (p < tag.size() && isSpace(tag[p])) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && isSpace(tag[p])) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const char quote = tag[p];
        const std::size_t end = tag.find(quote, p + 1);
        // A quote that is never closed ends the search, since the rest of the tag cannot be split
        // reliably.
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, end - p - 1);
    }
    return std::nullopt;
}

bool positiveNumber(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it cannot use, so "340px" and "50%" both pass, while
    // "auto" consumes nothing and fails. The upper bound also rejects infinity, and NaN fails the
    // comparison with zero.
    return end != copy.c_str() && value > 0.0 && value < 1e7;
}

// A whole number of pixels ("340", "340px"), as nanosvg reads it without a unit conversion.
std::optional<int> wholePixels(std::string_view text) {
    if (text.ends_with("px")) text.remove_suffix(2);
    // At most seven digits, so the sum below reaches 9999999 at most and cannot overflow an int.
    if (text.empty() || text.size() > 7) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

// The attributes of the first <svg> element's tag, from the "g" of "<svg".
std::optional<std::string_view> svgTag(std::string_view svgText) {
    std::size_t at = 0;
    while ((at = svgText.find("<svg", at)) != std::string_view::npos) {
        const std::size_t after = at + 4;
        at = after;
        if (after < svgText.size() && !isSpace(svgText[after]) && svgText[after] != '>' && svgText[after] != '/') {
            continue;  // "<svgfoo", not the element
        }
        const std::size_t close = svgText.find('>', after);
        if (close == std::string_view::npos) return std::nullopt;
        // From the "g" of "<svg", so the first attribute has its space before it.
        return svgText.substr(after - 1, close - after + 1);
    }
    return std::nullopt;
}

bool positiveViewBox(std::string_view text) {
    std::string copy(text);
    for (char& c : copy)
        if (c == ',') c = ' ';
    const char* p = copy.c_str();
    double numbers[4] = {0.0, 0.0, 0.0, 0.0};
    for (double& number : numbers) {
        char* end = nullptr;
        number = std::strtod(p, &end);
        // Fewer than four numbers fail here. "0,0,640,480" gives 640 and 480 as the size; the
        // first two numbers are the origin and may have any value.
        if (end == p) return false;
        p = end;
    }
    return numbers[2] > 0.0 && numbers[3] > 0.0 && numbers[2] < 1e7 && numbers[3] < 1e7;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

bool svgHasPictureSize(std::string_view svgText) {
    const std::optional<std::string_view> tag = svgTag(svgText);
    if (!tag) return false;
    const auto width = attribute(*tag, "width");
    const auto height = attribute(*tag, "height");
    // When both are present they alone decide: a width of "0" fails even beside a good viewBox.
    // The viewBox is consulted only if one of them is missing.
    if (width && height) return positiveNumber(*width) && positiveNumber(*height);
    if (const auto viewBox = attribute(*tag, "viewBox")) return positiveViewBox(*viewBox);
    return false;
}

std::optional<SvgPixelSize> svgWholePixelSize(std::string_view svgText) {
    const std::optional<std::string_view> tag = svgTag(svgText);
    if (!tag) return std::nullopt;
    const auto width = attribute(*tag, "width");
    const auto height = attribute(*tag, "height");
    // No fallback to the viewBox here: without both attributes there is no whole pixel size to
    // report.
    if (!width || !height) return std::nullopt;
    const std::optional<int> w = wholePixels(*width);
    const std::optional<int> h = wholePixels(*height);
    if (!w || !h) return std::nullopt;
    return SvgPixelSize{*w, *h};
}

SurfacePtr rasteriseSvg(std::string_view svgText, int width) {
    // The length is passed to SDL as an int below, so a longer text is refused before the cast.
    if (svgText.empty() || svgText.size() > static_cast<std::size_t>(INT_MAX)) {
        SDL_SetError("no SVG text");
        return nullptr;
    }
    // SDL_image keeps (and never frees) the parsed picture when it comes out
    // without a size, and such a picture cannot be drawn anyway: refuse it here.
    if (!svgHasPictureSize(svgText)) {
        SDL_SetError("no <svg> element with a width and height or a viewBox");
        return nullptr;
    }
    // SDL reads the caller's bytes in place without copying them, so the text must stay alive
    // until the source is closed.
    SDL_RWops* source = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    if (source == nullptr) return nullptr;
    // Height 0 lets SDL_image derive it from the picture's proportions. The loader does not close
    // the source, so that is done here whether or not it succeeded; a failure comes back as an
    // empty pointer.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, 0);
    SDL_RWclose(source);
    return SurfacePtr(surface);
}

}  // namespace platform::render
