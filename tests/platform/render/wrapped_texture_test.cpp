/*
 * Checks how a texture that scrolls round its own edges is cut into plain source and target
 * rectangles. An offset is first reduced to its fraction, which decides where the texture is
 * split, and each part is then placed on whole target pixels. The tests look at the resulting
 * rectangles only, either directly, through `columnMap`, or by counting how often each target
 * pixel is covered, so no renderer is needed.
 */
#include "platform/render/wrapped_texture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using platform::render::TexturePiece;
using platform::render::wrapOffset;
using platform::render::WrappedDraw;
using platform::render::wrappedPieces;

namespace {

// Which texture column each target column shows, for one row of pieces.
std::vector<int> columnMap(const std::vector<TexturePiece>& pieces, int targetX, int targetWidth) {
    // -1 marks a target column that no piece has covered yet, which tells gaps and overlaps from
    // real texture columns.
    std::vector<int> map(static_cast<std::size_t>(targetWidth), -1);
    for (const TexturePiece& piece : pieces) {
        // With a vertical offset the same columns come again in a second row of pieces; counting
        // those would look like an overlap.
        if (piece.target.y != pieces.front().target.y) continue;
        for (int x = 0; x < piece.target.w; ++x) {
            // Scales a target column back to the texture: a piece with source 50, width 150, drawn
            // 150 wide, shows column 50 + 149 = 199 at its last pixel.
            const int column = piece.source.x + x * piece.source.w / piece.target.w;
            const auto at = static_cast<std::size_t>(piece.target.x - targetX + x);
            EXPECT_EQ(map.at(at), -1) << "two pieces cover column " << at;
            // `at` throws if a piece reaches outside the target, where plain indexing would write
            // past the vector.
            map.at(at) = column;
        }
    }
    return map;
}

}  // namespace

// The result lies from 0 up to but not including 1, for negative offsets too: -0.75 is a quarter
// past -1 and gives 0.25, not -0.75.
TEST(WrapOffset, KeepsTheFractionOfAnyOffset) {
    EXPECT_DOUBLE_EQ(wrapOffset(0.0), 0.0);
    EXPECT_DOUBLE_EQ(wrapOffset(0.25), 0.25);
    EXPECT_DOUBLE_EQ(wrapOffset(3.25), 0.25);
    EXPECT_DOUBLE_EQ(wrapOffset(-0.75), 0.25);
    EXPECT_NEAR(wrapOffset(123456.25), 0.25, 1e-9);
    // Infinity and NaN have no fraction, so they count as no offset; passed on, they would spoil
    // every rectangle computed from them.
    EXPECT_DOUBLE_EQ(wrapOffset(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_DOUBLE_EQ(wrapOffset(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// The numbers are texture width and height, target x, y, width and height, then the horizontal and
// vertical offset.
TEST(WrappedPieces, NoOffsetIsOnePiece) {
    const auto pieces = wrappedPieces(WrappedDraw{200, 100, 10, 20, 400, 200, 0.0, 0.0});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].source.x, 0);
    EXPECT_EQ(pieces[0].source.w, 200);
    EXPECT_EQ(pieces[0].target.x, 10);
    EXPECT_EQ(pieces[0].target.w, 400);
}

TEST(WrappedPieces, AGrowingOffsetSlidesThePictureLeftAndWraps) {
    // A quarter of the way: the target starts with texture column 50 and the
    // wrapped first quarter follows at the right.
    const auto pieces = wrappedPieces(WrappedDraw{200, 100, 0, 0, 200, 100, 0.25, 0.0});
    // Texture and target are both 200 wide, so one column maps to one. Columns 50 to 199 fill the
    // first 150 places and 0 to 49 the last 50, which puts the seam between 149 and 150.
    const std::vector<int> map = columnMap(pieces, 0, 200);
    EXPECT_EQ(map.front(), 50);
    EXPECT_EQ(map[149], 199);
    EXPECT_EQ(map[150], 0);
    EXPECT_EQ(map.back(), 49);
}

TEST(WrappedPieces, EquivalentOffsetsGiveTheSamePieces) {
    const auto base = wrappedPieces(WrappedDraw{256, 64, 3.3f, 7.6f, 517.0f, 129.0f, 0.3, 0.0});
    // The fractions of these offsets differ from 0.3 by tiny rounding errors; the whole-pixel
    // rectangles must come out the same even so.
    for (double offset : {1.3, -0.7, 10000.3, -41.7}) {
        const auto other = wrappedPieces(WrappedDraw{256, 64, 3.3f, 7.6f, 517.0f, 129.0f, offset, 0.0});
        ASSERT_EQ(other.size(), base.size()) << offset;
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_TRUE(SDL_RectEquals(&other[i].source, &base[i].source)) << offset;
            EXPECT_TRUE(SDL_RectEquals(&other[i].target, &base[i].target)) << offset;
        }
    }
}

TEST(WrappedPieces, PiecesTileTheTargetWithoutGapsAtAnyOffset) {
    for (int step = 0; step < 200; ++step) {
        // Horizontal offsets run from -1 to about 2.44 and vertical ones from 0 to about 6.17, so
        // negative, zero and repeated wraps are all met.
        const double u = step * 0.0173 - 1.0;
        const double v = step * 0.031;
        const auto pieces = wrappedPieces(WrappedDraw{200, 100, 12.4f, 5.5f, 333.3f, 141.7f, u, v});
        ASSERT_FALSE(pieces.empty());
        // Count coverage over the whole-pixel target.
        const int x0 = 12;
        const int y0 = 6;
        // The edges are rounded, not the size: 12.4 + 333.3 = 345.7 gives 346, and 5.5 + 141.7 =
        // 147.2 gives 147. Rounding width and height separately could shift the far edge by a
        // pixel.
        const int width = 346 - 12;
        const int height = 147 - 6;
        std::vector<int> covered(static_cast<std::size_t>(width * height), 0);
        for (const TexturePiece& piece : pieces) {
            EXPECT_GE(piece.source.x, 0);
            EXPECT_LE(piece.source.x + piece.source.w, 200);
            EXPECT_GE(piece.source.y, 0);
            EXPECT_LE(piece.source.y + piece.source.h, 100);
            for (int y = piece.target.y; y < piece.target.y + piece.target.h; ++y)
                for (int x = piece.target.x; x < piece.target.x + piece.target.w; ++x)
                    ++covered.at(static_cast<std::size_t>((y - y0) * width + (x - x0)));
        }
        // 0 would be a gap and 2 an overlap, which shows as a double blend in see-through
        // pictures.
        for (std::size_t i = 0; i < covered.size(); ++i) {
            ASSERT_EQ(covered[i], 1) << "u " << u << " v " << v << " pixel " << i;
        }
    }
}

TEST(WrappedPieces, VerticalOffsetSlidesThePictureDown) {
    // v = 0.25: the bottom quarter of the picture wraps round to the top.
    const auto pieces = wrappedPieces(WrappedDraw{100, 100, 0, 0, 100, 100, 0.0, 0.25});
    ASSERT_EQ(pieces.size(), 2u);
    // The wrapped rows 75 to 99 come first, at the top, and rows 0 to 74 follow from target row
    // 25. A growing vertical offset thus moves the picture the opposite way to the texture rows
    // shown first.
    EXPECT_EQ(pieces[0].source.y, 75);
    EXPECT_EQ(pieces[0].target.y, 0);
    EXPECT_EQ(pieces[0].target.h, 25);
    EXPECT_EQ(pieces[1].source.y, 0);
    EXPECT_EQ(pieces[1].target.y, 25);
}

TEST(WrappedPieces, FlippedPicturesMirrorThePieces) {
    const auto pieces = wrappedPieces(WrappedDraw{200, 100, 0, 0, 200, 100, 0.25, 0.0, true, false});
    ASSERT_EQ(pieces.size(), 2u);
    // The first span (texture 50..199) now sits at the right end, mirrored.
    EXPECT_EQ(pieces[0].source.x, 50);
    // Unflipped, this piece would cover 0 to 149; mirrored in a target 200 wide it starts at 200 -
    // 150 = 50. Its source rectangle keeps the unflipped texture columns.
    EXPECT_EQ(pieces[0].target.x, 50);
    EXPECT_EQ(pieces[0].target.w, 150);
    EXPECT_EQ(pieces[1].target.x, 0);
    EXPECT_EQ(pieces[1].target.w, 50);
}

TEST(WrappedPieces, NothingForAnEmptyTarget) {
    // A target 0.2 wide covers no whole pixel once its edges are rounded, so no piece may be
    // returned.
    EXPECT_TRUE(wrappedPieces(WrappedDraw{200, 100, 0, 0, 0.2f, 100, 0.5, 0.0}).empty());
    // A texture without width has no column to show and would leave the scale without a meaning.
    EXPECT_TRUE(wrappedPieces(WrappedDraw{0, 100, 0, 0, 100, 100, 0.5, 0.0}).empty());
}
