#include "platform/render/wrapped_texture.h"

#include <array>
#include <cmath>

namespace platform::render {
namespace {

// One axis of the split: up to two spans, each a source range and a target range.
struct Span {
    int sourceStart = 0;
    int sourceLength = 0;
    int targetStart = 0;
    int targetLength = 0;
};

struct AxisSplit {
    std::array<Span, 2> spans{};
    int count = 0;
};

AxisSplit splitAxis(int textureLength, double shift, float start, float length, bool flip) {
    AxisSplit split;
    const int targetStart = static_cast<int>(std::lround(start));
    const int targetEnd = static_cast<int>(std::lround(start + length));
    const int targetLength = targetEnd - targetStart;
    if (textureLength <= 0 || targetLength <= 0) return split;

    int sourceStart = static_cast<int>(std::lround(shift * textureLength));
    if (sourceStart >= textureLength) sourceStart = 0;
    // First span: from the shifted column to the texture's end; second: the wrap.
    const int firstSource = textureLength - sourceStart;
    const int firstTarget =
        static_cast<int>(std::lround(static_cast<double>(firstSource) * targetLength / textureLength));
    split.spans[0] = Span{sourceStart, firstSource, targetStart, firstTarget};
    split.count = 1;
    if (sourceStart > 0 && firstTarget < targetLength) {
        split.spans[1] = Span{0, sourceStart, targetStart + firstTarget, targetLength - firstTarget};
        split.count = 2;
    }
    if (flip) {
        // A mirrored picture: each span lands mirrored within the target range
        // (the blit itself mirrors the pixels inside the span).
        for (int i = 0; i < split.count; ++i) {
            Span& span = split.spans[static_cast<std::size_t>(i)];
            span.targetStart = targetStart + targetEnd - (span.targetStart + span.targetLength);
        }
    }
    return split;
}

}  // namespace

double wrapOffset(double offset) {
    if (!std::isfinite(offset)) return 0.0;
    const double fraction = offset - std::floor(offset);
    return fraction >= 1.0 ? 0.0 : fraction;
}

std::vector<TexturePiece> wrappedPieces(const WrappedDraw& draw) {
    // The top of the picture shows the row the vertical offset has slid there:
    // sliding down by v brings the row at (1 - v) of the height to the top.
    const AxisSplit columns = splitAxis(draw.textureWidth, wrapOffset(draw.offsetU), draw.x, draw.width, draw.flipX);
    const AxisSplit rows = splitAxis(draw.textureHeight, wrapOffset(-wrapOffset(draw.offsetV)), draw.y,
                                     draw.height, draw.flipY);
    std::vector<TexturePiece> pieces;
    pieces.reserve(static_cast<std::size_t>(columns.count * rows.count));
    for (int r = 0; r < rows.count; ++r) {
        const Span& row = rows.spans[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns.count; ++c) {
            const Span& column = columns.spans[static_cast<std::size_t>(c)];
            if (column.targetLength <= 0 || row.targetLength <= 0) continue;
            pieces.push_back(TexturePiece{
                SDL_Rect{column.sourceStart, row.sourceStart, column.sourceLength, row.sourceLength},
                SDL_Rect{column.targetStart, row.targetStart, column.targetLength, row.targetLength}});
        }
    }
    return pieces;
}

}  // namespace platform::render
