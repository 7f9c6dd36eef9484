/*
 * Checks how ContactLedger folds raw touch reports into begin and end events for a pair of
 * colliders. The tests feed it through solverBegan and solverEnded, through whole lists given to
 * replaceTrackedOverlaps, or through both, and read the queued events with take, which also
 * empties the queue. What is touching carries over from one take to the next, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/physics/contact_ledger.h"

namespace platform::physics {
namespace {

// The first number is the key that touching and forget look up; the second travels into the event
// beside it. Reporting kB before kA still gives 10, 20, 1, 2: smaller key first.
constexpr ColliderRef kA{10, 1};
constexpr ColliderRef kB{20, 2};
constexpr ColliderRef kC{30, 3};

TEST(ContactLedger, SeveralFixturePairsOfOneColliderPairEnterAndExitOnce) {
    // A capsule is three fixtures: all of them touching is still one contact.
    ContactLedger ledger;
    ledger.solverBegan(kB, kA, false);
    ledger.solverBegan(kA, kB, false);
    ledger.solverBegan(kA, kB, false);
    auto events = ledger.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (PairEvent{10, 20, 1, 2, ContactPhase::Began, false}));
    EXPECT_TRUE(ledger.touching(20, 10));

    // Three begins need three ends. After two of them one touch is left, so nothing is queued and
    // the pair still counts as touching.
    ledger.solverEnded(kA, kB);
    ledger.solverEnded(kB, kA);
    EXPECT_TRUE(ledger.take().empty());
    EXPECT_TRUE(ledger.touching(10, 20));
    ledger.solverEnded(kA, kB);
    events = ledger.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
    EXPECT_FALSE(ledger.touching(10, 20));
    EXPECT_EQ(ledger.touchingPairCount(), 0u);
}

TEST(ContactLedger, ExitKeepsTheKindOfItsEnter) {
    ContactLedger ledger;
    ledger.solverBegan(kA, kB, true);
    // No trigger flag is passed here, so the one in the end event has to be remembered from the
    // begin. A begin followed by an end also stays as two events, unlike an end followed by a
    // begin.
    ledger.solverEnded(kA, kB);
    const auto events = ledger.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].trigger);
    EXPECT_TRUE(events[1].trigger);
}

TEST(ContactLedger, ForgetDropsPairsAndPendingEventsWithoutAnExit) {
    ContactLedger ledger;
    ledger.solverBegan(kA, kB, false);
    ledger.solverBegan(kC, kB, true);
    ledger.forget(kB.key);
    EXPECT_TRUE(ledger.take().empty());
    EXPECT_EQ(ledger.touchingPairCount(), 0u);
    // Ends reported later by the solver for the forgotten pairs stay silent.
    ledger.solverEnded(kA, kB);
    ledger.solverEnded(kC, kB);
    EXPECT_TRUE(ledger.take().empty());
}

TEST(ContactLedger, AnEndFollowedByABeginBeforeTakingCancels) {
    ContactLedger ledger;
    ledger.solverBegan(kA, kB, false);
    ledger.take();
    ledger.solverEnded(kA, kB);  // fixtures rebuilt
    ledger.solverBegan(kA, kB, false);
    EXPECT_TRUE(ledger.take().empty());
    EXPECT_TRUE(ledger.touching(kA.key, kB.key));
}

TEST(ContactLedger, TrackedOverlapsEnterWhenFirstReportedAndExitWhenNoLonger) {
    ContactLedger ledger;
    // The first two entries are one pair in both orders, so three entries give two events.
    ledger.replaceTrackedOverlaps({{kA, kB}, {kB, kA}, {kC, kA}});
    auto events = ledger.take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (PairEvent{10, 20, 1, 2, ContactPhase::Began, true}));
    EXPECT_EQ(events[1], (PairEvent{10, 30, 1, 3, ContactPhase::Began, true}));

    // The new list replaces the old one whole: 10 and 30 are still in it, though reversed, and
    // stay silent, while 10 and 20 are missing and end.
    ledger.replaceTrackedOverlaps({{kA, kC}});
    events = ledger.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (PairEvent{10, 20, 1, 2, ContactPhase::Ended, true}));

    ledger.replaceTrackedOverlaps({});
    events = ledger.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
    EXPECT_EQ(events[0].b, 30u);
}

TEST(ContactLedger, SolverAndTrackerTouchesOfOnePairAddUp) {
    // A body that changes type hands its pair from the tracker to Box2D.
    ContactLedger ledger;
    ledger.replaceTrackedOverlaps({{kA, kB}});
    ledger.solverBegan(kA, kB, true);
    // Touches go 1, 2, 1 and never reach zero, so no end is queued.
    ledger.replaceTrackedOverlaps({});
    auto events = ledger.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Began);
    ledger.solverEnded(kA, kB);
    events = ledger.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::Ended);
}

}  // namespace
}  // namespace platform::physics
