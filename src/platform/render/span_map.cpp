#include "platform/render/span_map.h"

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {
namespace {

constexpr std::uint32_t alphaBits = 0xFF000000u;
constexpr std::uint32_t untinted = 0xFFFFFFFFu;

// v / 255 rounded down, for v up to 255 * 255, without a division.
constexpr std::uint32_t div255(std::uint32_t v) { return (v + 1u + (v >> 8u)) >> 8u; }

std::uint32_t channel(std::uint32_t pixel, unsigned shift) { return (pixel >> shift) & 0xFFu; }

// The tint worked into a pixel as SDL's colour and alpha modulation do it.
struct Tint {
    std::uint32_t a = 255;
    std::uint32_t r = 255;
    std::uint32_t g = 255;
    std::uint32_t b = 255;
    explicit Tint(std::uint32_t argb)
        : a(channel(argb, 24)), r(channel(argb, 16)), g(channel(argb, 8)), b(channel(argb, 0)) {}
    std::uint32_t operator()(std::uint32_t pixel) const {
        return (div255(channel(pixel, 24) * a) << 24u) | (div255(channel(pixel, 16) * r) << 16u) |
               (div255(channel(pixel, 8) * g) << 8u) | div255(channel(pixel, 0) * b);
    }
};

// A partly see-through pixel over `under` as SDL's plain alpha blend of
// 32-bit pictures works it out (its SIMD blitter: each channel weighted and
// shifted down by 8, the alpha weighted by 255).
std::uint32_t blendPlain(std::uint32_t pixel, std::uint32_t under) {
    const std::uint32_t alpha = pixel >> 24u;
    std::uint32_t out = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const std::uint32_t weight = shift == 24 ? 255u : alpha;
        const std::uint32_t value =
            ((channel(pixel, shift) * weight) >> 8u) + ((channel(under, shift) * (255u - alpha)) >> 8u);
        out |= std::min(value, 255u) << shift;
    }
    return out;
}

// A partly see-through pixel (already tinted) over `under` as SDL's tinted
// blit works it out: the colour weighted by its alpha, the rest of `under`
// added, each rounded down. (A see-through tint makes every pixel partly
// see-through.)
std::uint32_t blendTinted(std::uint32_t pixel, std::uint32_t under) {
    const std::uint32_t alpha = pixel >> 24u;
    const std::uint32_t rest = 255u - alpha;
    std::uint32_t out = std::min(255u, alpha + div255(rest * channel(under, 24))) << 24u;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const std::uint32_t value = div255(channel(pixel, shift) * alpha) + div255(rest * channel(under, shift));
        out |= std::min(value, 255u) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes (each pixel's channels B, G, R, A),
// in the same whole numbers as the one-pixel versions above.
__m128i div255Lanes(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
__m128i alphaLanes(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// pixel * (alpha, alpha, alpha, 255) + under * (255 - alpha), each product
// shifted down by 8 (`exact` false: the plain blend) or divided by 255.
template <bool exact>
__m128i blendLanes(__m128i pixels, __m128i under) {
    const __m128i alpha = alphaLanes(pixels);
    const __m128i own = _mm_or_si128(_mm_and_si128(alpha, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                                     _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i mine = _mm_mullo_epi16(pixels, own);
    const __m128i theirs = _mm_mullo_epi16(under, rest);
    if constexpr (exact) return _mm_add_epi16(div255Lanes(mine), div255Lanes(theirs));
    return _mm_add_epi16(_mm_srli_epi16(mine, 8), _mm_srli_epi16(theirs, 8));
}
#endif

// Partly see-through pixels over the screen: SDL's plain blend (`exact`
// false) or its tinted one.
template <bool exact>
void blendRun(std::uint32_t* to, const std::uint32_t* from, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i low = blendLanes<exact>(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(under, zero));
        const __m128i high = blendLanes<exact>(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(under, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) to[i] = exact ? blendTinted(from[i], to[i]) : blendPlain(from[i], to[i]);
}

// `from` tinted into `to`, with `orBits` set in each result.
void tintRun(std::uint32_t* to, const std::uint32_t* from, std::size_t count, const Tint& tint, std::uint32_t orBits) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto a = static_cast<short>(tint.a);
    const auto r = static_cast<short>(tint.r);
    const auto g = static_cast<short>(tint.g);
    const auto b = static_cast<short>(tint.b);
    const __m128i by = _mm_set_epi16(a, r, g, b, a, r, g, b);
    const __m128i bits = _mm_set1_epi32(static_cast<int>(orBits));
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i low = div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), by));
        const __m128i high = div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), by));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(_mm_packus_epi16(low, high), bits));
    }
#endif
    for (; i < count; ++i) to[i] = tint(from[i]) | orBits;
}

// plain: copied as they are (an opaque pixel makes the picture opaque there:
// alpha 255, where SDL's blend would keep the alpha under it); baked: a tinted
// copy; live: tinted while copied.
enum class Way : std::uint8_t { plain, baked, live };

void drawRun(Way way, std::uint32_t* to, const std::uint32_t* from, int count, bool partial, const Tint& tint) {
    partial = partial || tint.a != 255;
    if (!partial && way != Way::live) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof *to);
    } else if (!partial) {
        tintRun(to, from, static_cast<std::size_t>(count), tint, alphaBits);
    } else if (way == Way::plain) {
        blendRun<false>(to, from, count);
    } else if (way == Way::baked) {
        blendRun<true>(to, from, count);
    } else {
        // Tinted a stretch at a time, then blended.
        constexpr int stretch = 64;
        std::uint32_t tinted[stretch];
        for (int done = 0; done < count; done += stretch) {
            const int now = std::min(stretch, count - done);
            tintRun(tinted, from + done, static_cast<std::size_t>(now), tint, 0);
            blendRun<true>(to + done, tinted, now);
        }
    }
}

}  // namespace

std::unique_ptr<SpanMap> SpanMap::of(const SDL_Surface& surface) {
    if (surface.format == nullptr || surface.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&surface) ||
        surface.w <= 0 || surface.h <= 0) {
        return nullptr;
    }
    std::unique_ptr<SpanMap> map(new SpanMap());
    map->width_ = surface.w;
    map->height_ = surface.h;
    map->rowStarts_.reserve(static_cast<std::size_t>(surface.h) + 1);
    for (int y = 0; y < surface.h; ++y) {
        map->rowStarts_.push_back(static_cast<std::uint32_t>(map->runs_.size()));
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface.pitch);
        int x = 0;
        while (x < surface.w) {
            const std::uint32_t alpha = row[x] >> 24u;
            int end = x + 1;
            if (alpha == 0) {
                while (end < surface.w && (row[end] >> 24u) == 0) ++end;
                map->seeThrough_ = true;
                x = end;
                continue;
            }
            const bool partial = alpha != 255;
            while (end < surface.w && (row[end] >> 24u) != 0 && (((row[end] >> 24u) != 255) == partial)) ++end;
            const int length = end - x;
            map->runs_.push_back(PixelRun{x, length, partial, static_cast<std::uint32_t>(map->pixels_.size())});
            map->pixels_.insert(map->pixels_.end(), row + x, row + end);
            (partial ? map->partialPixels_ : map->opaquePixels_) += static_cast<std::size_t>(length);
            if (partial) map->seeThrough_ = true;
            x = end;
        }
    }
    map->rowStarts_.push_back(static_cast<std::uint32_t>(map->runs_.size()));
    map->pixels_.shrink_to_fit();
    map->runs_.shrink_to_fit();
    return map;
}

std::span<const PixelRun> SpanMap::row(int y) const {
    if (y < 0 || y >= height_) return {};
    const auto first = rowStarts_[static_cast<std::size_t>(y)];
    const auto last = rowStarts_[static_cast<std::size_t>(y) + 1];
    return std::span<const PixelRun>(runs_).subspan(first, last - first);
}

const std::uint32_t* SpanMap::pixelsFor(std::uint32_t tint) {
    const std::uint32_t previous = lastTint_;
    lastTint_ = tint;
    if (tint == untinted) return pixels_.data();
    if (bakedTint_ == tint && !tinted_.empty()) return tinted_.data();
    // A tint seen once may be a step of a fade: worked in while copying. Held
    // a second time it is likely to last: baked.
    if (tint != previous) return nullptr;
    const Tint modulate(tint);
    tinted_.resize(pixels_.size());
    tintRun(tinted_.data(), pixels_.data(), pixels_.size(), modulate, 0);
    bakedTint_ = tint;
    return tinted_.data();
}

bool SpanMap::draw(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& source, int x, int y,
                   std::uint32_t tint) {
    if (target.format == nullptr || target.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&target)) {
        return false;
    }
    // The part of the source that lands inside the clip and the target.
    const int left = std::max({clip.x, 0, x});
    const int top = std::max({clip.y, 0, y});
    const int right = std::min({clip.x + clip.w, target.w, x + source.w});
    const int bottom = std::min({clip.y + clip.h, target.h, y + source.h});
    const int sourceLeft = std::max(source.x + (left - x), 0);
    const int sourceRight = std::min(source.x + (right - x), width_);
    if (right <= left || bottom <= top || sourceRight <= sourceLeft) return true;

    const std::uint32_t* pixels = pixelsFor(tint);
    const Way way = tint == untinted ? Way::plain : pixels != nullptr ? Way::baked : Way::live;
    if (pixels == nullptr) pixels = pixels_.data();
    const Tint modulate(tint);
    // Source column c lands on target column c + shift.
    const int shift = x - source.x;
    for (int targetRow = top; targetRow < bottom; ++targetRow) {
        const int sourceRow = source.y + (targetRow - y);
        if (sourceRow < 0 || sourceRow >= height_) continue;
        auto* screenRow = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                           static_cast<std::ptrdiff_t>(targetRow) * target.pitch);
        for (const PixelRun& run : row(sourceRow)) {
            if (run.x >= sourceRight) break;
            const int first = std::max(run.x, sourceLeft);
            const int end = std::min(run.x + run.length, sourceRight);
            if (first >= end) continue;
            drawRun(way, screenRow + first + shift, pixels + run.first + (first - run.x), end - first, run.partial,
                    modulate);
        }
    }
    return true;
}

}  // namespace platform::render
