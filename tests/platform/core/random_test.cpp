// Random numbers: the same seed repeats the same draws; ranges keep their ends.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core_test_support.h"
#include "platform/core/random.h"

using platform::Random;

namespace {

// The generator is taken by reference, so each call moves the caller's sequence on by count draws.
std::vector<int> draws(Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.range(0, 6));
    return out;
}

TEST(RandomTest, TheSameSeedRepeatsTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    const std::vector<int> first = draws(a, 200);
    EXPECT_EQ(first, draws(b, 200));
    EXPECT_NE(first, draws(c, 200));
    // By now a has given 200 draws, so a match with first shows that the position in the sequence
    // is reset along with the seed.
    a.setSeed(42);
    EXPECT_EQ(first, draws(a, 200)) << "reseeding starts the sequence again";
}

TEST(RandomTest, TheEngineSeedDrivesItsRandom) {
    // Both engines come from the same headless setup, and neither test line sets a seed, so equal
    // draws show that the seed in that setup reaches the generator.
    platform::Engine first(core_test::headless());
    platform::Engine second(core_test::headless());
    EXPECT_EQ(draws(first.random(), 50), draws(second.random(), 50));
    EXPECT_EQ(first.random().seed(), 1U);
}

TEST(RandomTest, IntegerRangesExcludeTheirUpperEnd) {
    Random random(7);
    // The set drops duplicates, leaving just the distinct values. With 2000 draws over six values
    // a gap would mean that a value is unreachable, and the fixed seed keeps the result
    // repeatable.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = random.range(0, 6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(random.range(3, 3), 3) << "an empty range gives its lower end";
    // A reversed range is treated like an empty one: the first argument comes back.
    EXPECT_EQ(random.range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The lowest int is written as a subtraction because 2147483648 does not fit an int
        // literal. The span of this range is 4294967295, so computing it in int would overflow.
        const int r = random.range(-2147483647 - 1, 2147483647);
        ASSERT_LT(r, 2147483647);
    }
}

TEST(RandomTest, IntegerDrawsAreEvenlySpread) {
    Random random(11);
    int counts[6] = {0, 0, 0, 0, 0, 0};
    constexpr int total = 60000;
    for (int i = 0; i < total; ++i) ++counts[random.range(0, 6)];
    // Each value is expected 10000 times, and counts from 9000 to 11000 pass.
    for (int count : counts) EXPECT_NEAR(count, total / 6, total / 60);  // within 10 %
}

TEST(RandomTest, FloatsStayInTheirIntervals) {
    Random random(3);
    // Both start values lie outside -1 to 1 on the far side, so the first draw replaces them both.
    float lowest = 2.0f;
    float highest = -2.0f;
    for (int i = 0; i < 5000; ++i) {
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float shake = random.signedUnit();
        ASSERT_GE(shake, -1.0f);
        ASSERT_LE(shake, 1.0f);
        lowest = std::min(lowest, shake);
        highest = std::max(highest, shake);
        const float ranged = random.range(2.5f, 3.5f);
        ASSERT_GE(ranged, 2.5f);
        ASSERT_LE(ranged, 3.5f);
    }
    // About one draw in 200 falls below -0.99, some 25 in 5000, so this catches a generator that
    // stays inside the interval but never comes near its ends.
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
