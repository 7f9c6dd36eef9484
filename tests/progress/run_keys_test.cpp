// The store's part in starting a run: the signals, the fresh-challenge flags and
// the import of the challenge codes for the chosen world.

#include "progress/challenge_codes.h"
#include "progress/keys.h"
#include "progress/namespaced_keys.h"
#include "progress/run_keys.h"

#include <gtest/gtest.h>

namespace {

using progress::Family;
using progress::Namespace;

TEST(RunKeys, MarkingARunStartClearsTheFreshFlagsOfBothNamespaces) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt("asGuest", 1);
    for (const Namespace ns : {Namespace::guest, Namespace::account}) {
        for (int n = 1; n <= 7; ++n) store->setInt(progress::keyOf(Family::challengeFresh, n, ns), 1);
    }
    progress::markRunStart(*store);
    EXPECT_EQ(store->getInt("justStarted"), 1);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(store->getInt("fromChallenge" + std::to_string(n)), 0);
        EXPECT_EQ(store->getInt("fromChallenge" + std::to_string(n) + "online"), 0);
    }
}

TEST(RunKeys, SetUpClearsTheSignalsAndImportsTheChosenWorld) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt("asGuest", 1);
    store->setInt("adLoaded", 1);
    store->setInt("slowDown", 1);
    store->setInt("rhino", 1);
    store->setInt("RewardDone", 1);
    store->setInt("selectedworld", 2);
    // Cave: challenges 1 and 2 done, 3 done only in the forest.
    store->setInt("challenge1offline", 11211);
    store->setInt("challenge2offline", 22222);
    store->setInt("challenge3offline", 21111);
    store->setInt("challenge4online", 22222);  // another namespace: no effect

    progress::setUpRunKeys(*store);
    EXPECT_EQ(store->getInt("adLoaded"), 0);
    EXPECT_EQ(store->getInt("slowDown"), 0);
    EXPECT_EQ(store->getInt("rhino"), 0);
    EXPECT_EQ(store->getInt("RewardDone"), 1);  // the run credits it itself
    const int expected[7] = {1, 1, 0, 0, 0, 0, 0};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(store->getInt("challenge" + std::to_string(n)), expected[n - 1]) << n;
    EXPECT_EQ(store->getInt("challenge4onlineSingle"), 0);
}

TEST(RunKeys, AnAccountImportsItsOwnCodesIntoItsOwnKeys) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt("asGuest", 0);
    store->setInt("selectedworld", 4);
    store->setInt("challenge7online", 11112);
    store->setInt("challenge7offline", 11111);
    store->setInt("challenge7", 1);
    progress::importChallenges(*store);
    EXPECT_EQ(store->getInt("challenge7onlineSingle"), 1);
    EXPECT_EQ(store->getInt("challenge1onlineSingle"), 0);
    EXPECT_EQ(store->getInt("challenge7"), 1);  // the guest's keys stay as they were
}

struct DigitCase {
    int code, world;
    bool done;
};

TEST(ChallengeCodes, TheDigitOfAWorldDecides) {
    const DigitCase cases[] = {
        {11111, 0, false}, {21111, 0, true},  {12111, 1, true},  {11211, 1, false}, {11112, 4, true},
        {22221, 4, false}, {22222, 5, false}, {22222, -1, false},
        // An absent code reads 0; a short code has no digit for the later worlds.
        {0, 0, false},     {0, 3, false},     {212, 2, true},    {212, 4, false},
        // Outside the layout (a third digit value, a negative code): only "2" is done.
        {13111, 1, false}, {-2111, 0, false}, {-2111, 1, true},
    };
    for (const DigitCase& c : cases) {
        EXPECT_EQ(progress::isDoneInWorld(c.code, c.world), c.done) << c.code << " world " << c.world;
    }
}

TEST(ChallengeCodes, CompletingAddsTheDigitOfTheWorld) {
    const int increments[] = {10000, 1000, 100, 10, 1};
    for (int world = 0; world < 5; ++world) {
        EXPECT_EQ(progress::completionIncrement(world), increments[world]);
        const int code = progress::initialChallengeCode + progress::completionIncrement(world);
        EXPECT_TRUE(progress::isDoneInWorld(code, world));
        for (int other = 0; other < 5; ++other) {
            if (other != world) {
                EXPECT_FALSE(progress::isDoneInWorld(code, other));
            }
        }
    }
    EXPECT_EQ(progress::completionIncrement(5), 0);
    EXPECT_EQ(progress::completionIncrement(-1), 0);
}

}  // namespace
