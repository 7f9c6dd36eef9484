// What completing a challenge stores: the world's digit in the code (also for a
// code too short to have one), the done and fresh keys of the live namespace.

#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "progress/challenge_award.h"
#include "progress/challenge_codes.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct CodeCase {
    int code, world, after;
};

TEST(ChallengeAward, TheCodeGainsTheDigitOfTheWorld) {
    const CodeCase cases[] = {
        {11111, 0, 21111}, {11111, 1, 12111}, {11111, 2, 11211}, {11111, 3, 11121}, {11111, 4, 11112},
        {21111, 2, 21211}, {22221, 4, 22222},
        // No such world: the code stays as it is.
        {11111, 5, 11111}, {11111, -1, 11111}, {0, 7, 0},
        // Too short for the world: rebuilt from 11111 first, keeping its 2s.
        {0, 0, 21111}, {0, 2, 11211}, {0, 4, 11112}, {1111, 4, 11112}, {212, 4, 21212}, {-5, 3, 11121},
        // Outside the layout but long enough: the digit is simply added.
        {13111, 1, 14111},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(progress::codeAfterCompletion(c.code, c.world), c.after) << c.code << " world " << c.world;
    }
}

TEST(ChallengeAward, ARebuiltCodeReadsAsTheShortCodeDidInEveryOtherWorld) {
    for (const int shortCode : {0, 1, 2, 12, 212, 2122, 1121}) {
        for (int world = 0; world < progress::worldCount; ++world) {
            if (progress::isDoneInWorld(shortCode, world)) continue;  // no award there
            const int rebuilt = progress::codeAfterCompletion(shortCode, world);
            EXPECT_EQ(std::to_string(rebuilt).size(), 5u) << shortCode;
            EXPECT_TRUE(progress::isDoneInWorld(rebuilt, world)) << shortCode << " world " << world;
            for (int other = 0; other < progress::worldCount; ++other) {
                if (other == world) continue;
                EXPECT_EQ(progress::isDoneInWorld(rebuilt, other), progress::isDoneInWorld(shortCode, other))
                    << shortCode << " world " << world << " other " << other;
            }
        }
    }
}

TEST(ChallengeAward, ACodeWithNoRoomLeftIsKeptAndLogged) {
    const test_support::ExpectLoggedError expect("has no room for the digit");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    EXPECT_EQ(progress::codeAfterCompletion(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(progress::codeAfterCompletion(INT_MAX - 5, 4), INT_MAX - 4);  // still fits
    platform::log::setStderrEnabled(true);
    EXPECT_TRUE(capture.contains("no room"));
}

struct RecordCase {
    int asGuest, world, codeBefore;
    const char* codeKey;
    const char* doneKey;
    const char* freshKey;
    int codeAfter;
};

TEST(ChallengeAward, RecordingACompletionWritesOnlyTheLiveNamespace) {
    const RecordCase cases[] = {
        {1, 0, 11111, "challenge3offline", "challenge3", "fromChallenge3", 21111},
        {1, 4, 11111, "challenge3offline", "challenge3", "fromChallenge3", 11112},
        {0, 2, 11111, "challenge3online", "challenge3onlineSingle", "fromChallenge3online", 11211},
        // A fresh account record: the code was never stored.
        {0, 1, 0, "challenge3online", "challenge3onlineSingle", "fromChallenge3online", 12111},
        {1, 9, 11111, "challenge3offline", "challenge3", "fromChallenge3", 11111},
    };
    for (const RecordCase& c : cases) {
        auto store = platform::PrefsStore::inMemory();
        store->setInt("asGuest", c.asGuest);
        store->setInt("selectedworld", c.world);
        if (c.codeBefore != 0) store->setInt(c.codeKey, c.codeBefore);
        progress::recordCompletion(*store, 3);
        EXPECT_EQ(store->getInt(c.codeKey), c.codeAfter) << c.codeKey << " world " << c.world;
        EXPECT_EQ(store->getInt(c.doneKey), 1) << c.doneKey;
        EXPECT_EQ(store->getInt(c.freshKey), 1) << c.freshKey;
        // The other namespace and the other challenges are untouched.
        const std::string other = c.asGuest != 0 ? "challenge3online" : "challenge3offline";
        EXPECT_EQ(store->getInt(other), 0) << other;
        EXPECT_EQ(store->getInt(c.asGuest != 0 ? "challenge3onlineSingle" : "challenge3"), 0);
        EXPECT_EQ(store->getInt(c.asGuest != 0 ? "challenge2" : "challenge2onlineSingle"), 0);
    }
}

}  // namespace
