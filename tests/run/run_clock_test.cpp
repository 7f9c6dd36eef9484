// The clock's text, the distance made of it, and the power-up countdowns.

#include <gtest/gtest.h>

#include "run/power_up_countdown.h"
#include "run/run_clock.h"

namespace {

using namespace game;

TEST(RunClock, ClockTextHasExactlyOneDecimal) {
    struct Case {
        float clock;
        const char* text;
    };
    // 0.25 is exact in binary, a true tie, and has to go up to 0.3, where rounding to even would
    // give 0.2. 49.99 and 0.96 check the carry into the whole seconds.
    const Case cases[] = {{0.0f, "0.0"},    {0.04f, "0.0"},  {0.05f, "0.1"},   {0.25f, "0.3"},
                          {12.5f, "12.5"},  {12.46f, "12.5"}, {49.99f, "50.0"}, {59.94f, "59.9"},
                          {100.0f, "100.0"}, {0.96f, "1.0"}};
    for (const Case& c : cases) EXPECT_EQ(run_clock::withOneDecimal(c.clock), c.text) << c.clock;
}

TEST(RunClock, DistanceIsTheRoundedClockTimesFour) {
    struct Case {
        float clock;
        float metres;
        const char* shown;
    };
    // Steps of 0.4 m; the fraction is never one half, so no tie is ever met.
    const Case cases[] = {{0.0f, 0.0f, "0"},      {0.12f, 0.4f, "0"},    {0.16f, 0.8f, "1"},
                          {12.5f, 50.0f, "50"},   {50.0f, 200.0f, "200"}, {50.04f, 200.0f, "200"},
                          {50.06f, 200.4f, "200"}, {50.1f, 200.4f, "200"}, {50.16f, 200.8f, "201"}};
    for (const Case& c : cases) {
        // The distance is made from the clock's text, so it is rounded twice: 0.16 becomes "0.2",
        // then 0.8 m, shown as 1, while 0.12 becomes "0.1" and 0.4 m, shown as 0.
        const float metres = run_clock::metresOf(run_clock::withOneDecimal(c.clock));
        EXPECT_FLOAT_EQ(metres, c.metres) << c.clock;
        EXPECT_EQ(run_clock::shownMetres(metres), c.shown) << c.clock;
    }
}

TEST(RunClock, EachWholeMetreStaysForTwoOrThreeTenths) {
    // Over the first 100 m every metre is shown, for two or three tenths.
    int tenthsOn[101] = {};
    for (int tenth = 0; tenth < 250; ++tenth) {
        const float clock = static_cast<float>(tenth) / 10.0f;
        const int shown = run_clock::wholeMetres(run_clock::metresOf(run_clock::withOneDecimal(clock)));
        // This has to stop the test, as the value is used as an index: the last clock, 24.9, gives
        // 99.6 m and so the array's last place, 100.
        ASSERT_LE(shown, 100);
        ++tenthsOn[shown];
    }
    // Metre 1 is shown for 0.8 and 1.2 m, metre 2 for 1.6, 2.0 and 2.4 m. Metre 100 is left out,
    // as the loop above ends after its first tenth.
    for (int metre = 1; metre < 100; ++metre) {
        EXPECT_GE(tenthsOn[metre], 2) << metre;
        EXPECT_LE(tenthsOn[metre], 3) << metre;
    }
}

TEST(RunClock, CountdownsShowAtLeastTwoDigits) {
    EXPECT_EQ(run_clock::twoDigits(15), "15");
    EXPECT_EQ(run_clock::twoDigits(7), "07");
    EXPECT_EQ(run_clock::twoDigits(0), "00");
    // The sign is not counted as a digit.
    EXPECT_EQ(run_clock::twoDigits(-3), "-03");
    EXPECT_EQ(run_clock::twoDigits(120), "120");
    EXPECT_EQ(run_clock::twoDigits(20.0f), "20");
    EXPECT_EQ(run_clock::twoDigits(9.5f), "10");
}

TEST(PowerUpCountdown, WholeSecondsAreCutBeforeTheyAreSubtracted) {
    struct Case {
        float clock;
        int left;
    };
    // A magnet picked up at 12.7: "15" until 13, then down to 0 at 27.
    const Case cases[] = {{12.7f, 15}, {12.99f, 15}, {13.0f, 14}, {20.5f, 7}, {26.99f, 1}, {27.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(countdown::wholeSecondsLeft(15, c.clock, 12.7f), c.left) << c.clock;
    // With the fractions kept these would be 19.3 and 0.2; cut, they are 20 - (3 - 3) and 10 - (13
    // - 3).
    EXPECT_FLOAT_EQ(countdown::secondsLeft(20.0f, 3.9f, 3.2f), 20.0f);
    EXPECT_FLOAT_EQ(countdown::secondsLeft(10.0f, 13.0f, 3.2f), 0.0f);
}

TEST(PowerUpCountdown, EndsWhenTheTextReadsZeroOrLess) {
    EXPECT_FALSE(countdown::isOver("15"));
    EXPECT_FALSE(countdown::isOver("01"));
    EXPECT_TRUE(countdown::isOver("00"));
    // A countdown that has stepped past zero must still end.
    EXPECT_TRUE(countdown::isOver("-01"));
    // Text without a number does not end a power-up.
    EXPECT_FALSE(countdown::isOver(""));
    EXPECT_FALSE(countdown::isOver("x"));
}

}  // namespace
