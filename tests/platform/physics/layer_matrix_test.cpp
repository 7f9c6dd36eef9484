/*
 * Checks the on/off table that says which layers collide: set changes a pair in both directions
 * and returns whether anything changed, collide reads a pair, and row gives the bits of one layer.
 */
#include <gtest/gtest.h>

#include "platform/physics/layer_matrix.h"

namespace platform::physics {
namespace {

TEST(LayerMatrix, EveryPairCollidesUntilSwitchedOff) {
    LayerMatrix m;
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = 0; b < kLayerCount; ++b) EXPECT_TRUE(m.collide(a, b)) << a << "," << b;
}

TEST(LayerMatrix, SwitchingOffIsSymmetricAndLeavesOtherPairs) {
    LayerMatrix m;
    EXPECT_TRUE(m.set(3, 0, false));
    EXPECT_FALSE(m.collide(3, 0));
    EXPECT_FALSE(m.collide(0, 3));
    EXPECT_TRUE(m.collide(0, 0));
    EXPECT_TRUE(m.collide(3, 3));
    EXPECT_TRUE(m.collide(3, 1));
    // The same call again changes nothing (the player's first trigger contact
    // switches it off; every later one repeats the call).
    EXPECT_FALSE(m.set(0, 3, false));
    EXPECT_TRUE(m.set(0, 3, true));
    EXPECT_TRUE(m.collide(3, 0));
}

TEST(LayerMatrix, HighestLayerUsesTheTopBit) {
    LayerMatrix m;
    m.set(31, 31, false);
    EXPECT_FALSE(m.collide(31, 31));
    EXPECT_TRUE(m.collide(31, 30));
    // Only bit 31 of this row was cleared: 0xffffffff without 0x80000000 leaves 0x7fffffff.
    EXPECT_EQ(m.row(31), 0x7fffffffu);
}

TEST(LayerMatrix, LayersOutsideTheRangeNeverCollide) {
    LayerMatrix m;
    // Valid layers run from 0 to 31, so -1 and 32 sit just past each end. A refused set returns
    // false and must leave layer 0 as it was.
    for (int bad : {-1, 32, 1000}) {
        EXPECT_FALSE(m.collide(bad, 0)) << bad;
        EXPECT_FALSE(m.collide(0, bad)) << bad;
        EXPECT_FALSE(m.set(bad, 0, false)) << bad;
    }
    EXPECT_TRUE(m.collide(0, 0));
}

}  // namespace
}  // namespace platform::physics
