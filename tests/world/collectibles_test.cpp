// Nuts and jewels: the credit in the live namespace, removal in the death zone,
// and the nut's flight to the player under the magnet.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "world/collectibles/jewel.h"
#include "world/collectibles/nuts.h"
#include "world_test_support.h"

namespace {

using platform::GameObject;
using platform::Ref;

// Places nuts and jewels in a loaded run and checks what touching the player, a death zone or the
// magnet does to them. Credit is read back from the store and from the on-screen counters, and
// removal through the Ref that each helper returns. Stored totals and the guest flag are set
// before loadRun, pick-ups are added after it, and a few frames must pass before the contacts
// show. The last test checks the speed formula alone, without a world.
class CollectiblesTest : public world_test::WorldTest {
protected:
    // A nut where the player stands (or elsewhere), as the levels carry it: a
    // trigger on a body that the magnet can steer.
    Ref<GameObject> nutAt(platform::Vec2 at) {
        Ref<GameObject> made;
        build([&](platform::Scene& s) {
            GameObject& nut = trigger(s, "nut", "nut", at, {0.4f, 0.4f});
            auto& body = nut.addComponent<platform::physics::Rigidbody2D>();
            // Without gravity the nut stays where it was put, so a later move comes from its
            // flight.
            body.setGravityScale(0.0f);
            nut.addComponent<game::nuts>();
            made = nut.ref();
        });
        return made;
    }
    // Unlike the nut, the jewel gets no body here.
    Ref<GameObject> jewelAt(platform::Vec2 at) {
        Ref<GameObject> made;
        build([&](platform::Scene& s) {
            GameObject& gem = trigger(s, "jewel", "jewel", at, {0.4f, 0.4f});
            gem.addComponent<game::jewel>();
            made = gem.ref();
        });
        return made;
    }
    // The name must belong to an object with a Text on it, as the lookups are dereferenced
    // directly.
    std::string counter(const char* name) const {
        return engine.find(name)->getComponent<platform::ui::Text>()->text();
    }
};

TEST_F(CollectiblesTest, ANutCreditsTheLiveNamespaceAndShowsTheNewTotal) {
    struct Case {
        int asGuest;
        const char* credited;
        const char* untouched;
    };
    // 0 credits Score1; 1 and 7 both credit Score, so the choice is between zero and nonzero and
    // not a test for exactly 1.
    for (const Case c : {Case{1, "Score", "Score1"}, Case{0, "Score1", "Score"}, Case{7, "Score", "Score1"}}) {
        SCOPED_TRACE(c.credited);
        store.setInt("asGuest", c.asGuest);
        // Different starting totals tell the two keys apart: 120 must become 121 while 40 stays.
        store.setInt(c.credited, 120);
        store.setInt(c.untouched, 40);
        loadRun();
        const Ref<GameObject> nut = nutAt({0.0f, 0.0f});
        frames(3);
        EXPECT_EQ(store.getInt(c.credited), 121);
        EXPECT_EQ(store.getInt(c.untouched), 40);
        EXPECT_EQ(counter("ScoreText"), "121");
        EXPECT_FALSE(alive(nut)) << "the player took it";
    }
}

TEST_F(CollectiblesTest, TwoNutsInOneFrameCountTwiceAndADeadPlayerStillCollects) {
    store.setInt("Score", 10);
    loadRun();
    player().alreadyDead2 = true;
    player().alreadyDead = true;
    // Both nuts overlap the player from the start, so the second credit must build on the total
    // the first one stored: 10 becomes 12, not 11.
    nutAt({0.2f, 0.0f});
    nutAt({-0.2f, 0.0f});
    frames(3);
    EXPECT_EQ(store.getInt("Score"), 12);
    EXPECT_EQ(counter("ScoreText"), "12");
}

TEST_F(CollectiblesTest, AJewelCreditsTheDiamondsOfTheLiveNamespace) {
    for (const int asGuest : {1, 0}) {
        const char* credited = asGuest != 0 ? "jewelScore" : "jewelScore1";
        const char* untouched = asGuest != 0 ? "jewelScore1" : "jewelScore";
        SCOPED_TRACE(credited);
        store.setInt("asGuest", asGuest);
        store.setInt(credited, 4);
        store.setInt(untouched, 9);
        loadRun();
        jewelAt({0.0f, 0.0f});
        frames(3);
        EXPECT_EQ(store.getInt(credited), 5);
        EXPECT_EQ(store.getInt(untouched), 9);
        EXPECT_EQ(counter("jewelScoreText"), "5");
    }
}

TEST_F(CollectiblesTest, PickUpsThatFallIntoTheDeathZoneGoWithoutCredit) {
    loadRun();
    // The zone lies well away from the player at the origin, so the player cannot take the
    // pick-ups first.
    build([this](platform::Scene& s) { trigger(s, "deathZone", "deathPoint", {10.0f, -5.0f}, {4.0f, 1.0f}); });
    const Ref<GameObject> nut = nutAt({10.0f, -5.0f});
    const Ref<GameObject> gem = jewelAt({10.5f, -5.0f});
    frames(3);
    EXPECT_FALSE(alive(nut));
    EXPECT_FALSE(alive(gem));
    EXPECT_EQ(store.getInt("Score"), 0);
    EXPECT_EQ(store.getInt("jewelScore"), 0);
}

// Caught 100 s after the start, a nut flies at 20 and, one second later, at
// 20.2, always straight at the player. A jewel in the field stays put.
TEST_F(CollectiblesTest, TheMagnetCatchesNutsOnlyAndTheirFlightSpeedsUp) {
    loadRun();
    playerObject().transform().setPosition({-1000.0f, 0.0f, 0.0f});  // far: the flight lasts
    // Long frames of a third of a second pass the time quickly, and the cap of 300 ends the loop
    // even if the clock falls short. The capture time has to be near 100 because the later speeds
    // are worked out from it.
    for (int i = 0; i < 300 && clock() < 100.0; ++i) engine.runFrame(1.0 / 3.0);
    untilClock(100.0 - 0.5 * world_test::frameSeconds);
    build([this](platform::Scene& s) {
        // The 6 by 6 field covers both the nut at (20, 1) and the jewel at (21, 1), so the
        // difference in what they do comes from their kind.
        GameObject& field = trigger(s, "playerMagnet", "playerMagnet", {20.0f, 0.0f}, {6.0f, 6.0f});
        (void)field;
    });
    const Ref<GameObject> nut = nutAt({20.0f, 1.0f});
    const Ref<GameObject> gem = jewelAt({21.0f, 1.0f});
    // Stepping one frame at a time and stopping at the capture reads the speed before it has grown
    // noticeably.
    for (int i = 0; i < 5 && !nut->getComponent<game::nuts>()->flyToCat; ++i) frames(1);
    const game::nuts& flying = *nut->getComponent<game::nuts>();
    ASSERT_TRUE(flying.flyToCat);
    EXPECT_NEAR(flying.timeStamp, 100.0f, 0.05f);
    EXPECT_EQ(flying.cat.get(), &playerObject());

    auto speedNow = [&] { return nut->getComponent<platform::physics::Rigidbody2D>()->velocity().length(); };
    EXPECT_NEAR(speedNow(), 20.0f * game::nuts::speedUp(static_cast<float>(clock()), flying.timeStamp), 1e-3f);
    EXPECT_NEAR(speedNow(), 20.0f, 0.02f);
    const platform::Vec2 heading = nut->getComponent<platform::physics::Rigidbody2D>()->velocity();
    // Velocity divided by its length is a unit vector, so it can be compared with the normalized
    // direction to the player.
    const platform::Vec3 toPlayer =
        (playerObject().transform().position() - nut->transform().position()).normalized();
    EXPECT_NEAR(heading.x / speedNow(), toPlayer.x, 1e-3f);
    EXPECT_NEAR(heading.y / speedNow(), toPlayer.y, 1e-3f);

    seconds(1.0);
    // One second after a capture at 100 the factor is 101 / 100, and 20 * 1.01 = 20.2.
    EXPECT_NEAR(speedNow(), 20.2f, 0.02f);
    EXPECT_LT(nut->transform().position().x, 5.0f) << "it flew towards the player";
    EXPECT_FLOAT_EQ(gem->transform().position().x, 21.0f);
    EXPECT_FLOAT_EQ(gem->transform().position().y, 1.0f);
}

TEST(NutFlight, TheSpeedUpIsTheClockOverTheCaptureTime) {
    EXPECT_FLOAT_EQ(game::nuts::speedUp(100.0f, 100.0f), 1.0f);
    EXPECT_FLOAT_EQ(game::nuts::speedUp(101.0f, 100.0f), 1.01f);
    EXPECT_FLOAT_EQ(game::nuts::speedUp(3.0f, 1.5f), 2.0f);
    // A capture at clock 0 has nothing to measure by: plain speed, not an endless one.
    EXPECT_FLOAT_EQ(game::nuts::speedUp(5.0f, 0.0f), 1.0f);
}

}  // namespace
