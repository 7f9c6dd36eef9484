// The hub's present: once per namespace, only to a player with nothing yet.

#include "progress/first_visit_gift.h"
#include "progress/keys.h"

#include <gtest/gtest.h>

namespace {

// The table-driven test runs every case in both namespaces and checks the return value of
// grantFirstVisitGift together with the keys it may write. The last test then follows one store
// through a grant, a refusal and a switch of asGuest. The flag, the points and the best distance
// of the live namespace decide the outcome.
struct GiftCase {
    const char* name;
    int giftGiven, points, bestDistance;
    bool expectGift;
};

class FirstVisitGiftTest : public ::testing::TestWithParam<GiftCase> {};

TEST_P(FirstVisitGiftTest, GivenOnlyWhenNeverGivenAndNothingEarned) {
    const GiftCase& c = GetParam();
    for (const bool guest : {true, false}) {
        auto store = platform::PrefsStore::inMemory();
        store->setInt("asGuest", guest ? 1 : 0);
        // This suffix fits the score, distance and jewel keys only; the rides and slow-downs end
        // in "online" for the account and are spelled out below.
        const std::string suffix = guest ? "" : "1";
        store->setInt(guest ? "firstTimeEver" : "firstTimeEver1", c.giftGiven);
        store->setInt("Score" + suffix, c.points);
        store->setInt("bestdistanceCounter" + suffix, c.bestDistance);
        store->setInt("jewelScore" + suffix, 7);
        store->setInt(guest ? "rhinoCounter" : "rhinoCounteronline", 1);

        EXPECT_EQ(progress::grantFirstVisitGift(*store), c.expectGift) << c.name;
        // Stored, not added: 7 diamonds become 20, one ride becomes 3.
        EXPECT_EQ(store->getInt("jewelScore" + suffix), c.expectGift ? 20 : 7) << c.name;
        EXPECT_EQ(store->getInt(guest ? "rhinoCounter" : "rhinoCounteronline"), c.expectGift ? 3 : 1);
        EXPECT_EQ(store->getInt(guest ? "slowDownCounter" : "slowDownCounteronline"), c.expectGift ? 3 : 0);
        // A refusal leaves the flag as it was: a player with 1 point still has 0 here.
        EXPECT_EQ(store->getInt(guest ? "firstTimeEver" : "firstTimeEver1"), c.expectGift ? 1 : c.giftGiven);
    }
}

// Each refused case breaks a single condition, so a failure points to that condition. The -5 shows
// that points must equal zero, not merely be at most zero.
INSTANTIATE_TEST_SUITE_P(Cases, FirstVisitGiftTest,
                         ::testing::Values(GiftCase{"new player", 0, 0, 0, true},
                                           GiftCase{"already has points", 0, 1, 0, false},
                                           GiftCase{"already ran", 0, 0, 4, false},
                                           GiftCase{"gift given", 1, 0, 0, false},
                                           GiftCase{"negative points are not none", 0, -5, 0, false}));

TEST(FirstVisitGift, NeverTwiceAndEachNamespaceHasItsOwn) {
    auto store = platform::PrefsStore::inMemory();
    store->setInt("asGuest", 1);
    EXPECT_TRUE(progress::grantFirstVisitGift(*store));
    // Spending down to 2 makes a second gift visible, since it would store 20 again.
    store->setInt("jewelScore", 2);
    EXPECT_FALSE(progress::grantFirstVisitGift(*store));
    EXPECT_EQ(store->getInt("jewelScore"), 2);
    EXPECT_EQ(store->getInt("jewelScore1"), 0);

    // The account's own flag, points and distance are still absent and read 0, so it qualifies
    // although the guest was already served.
    store->setInt("asGuest", 0);
    EXPECT_TRUE(progress::grantFirstVisitGift(*store));
    EXPECT_EQ(store->getInt("jewelScore1"), 20);
    EXPECT_EQ(store->getInt("firstTimeEver1"), 1);
    EXPECT_EQ(store->getInt("jewelScore"), 2);
}

}  // namespace
