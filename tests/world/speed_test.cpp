// The speed schedule: the table itself, and the tiles and carriers that move by it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/transform.h"
#include "world/carriers/boat_movement.h"
#include "world/carriers/fallingboat_movement.h"
#include "world/carriers/land_movement.h"
#include "world/hazards/hazard_members.h"
#include "world/speed/speed_table.h"
#include "world/speed/tile_speed.h"
#include "world_test_support.h"

namespace {

using game::speed::bandSpeed;
using game::speed::landSpeed;
using game::speed::roundedDistance;
using platform::GameObject;
using platform::Ref;

TEST(SpeedTable, EveryBandEdgeAndTheSlowColumnOneBelow) {
    struct Edge {
        int distance;
        float normal;
    };
    // Each band's last metre stands beside the first metre of the next: 50 still gives 7.0 and 51
    // gives 7.5, so upper edges are inclusive. Band widths differ, for example 651 to 750 but 751
    // to 1000. Below 0 the first band holds, and above 1450 the last one has no end.
    const Edge edges[] = {{-30, 7.0f},    {0, 7.0f},      {50, 7.0f},     {51, 7.5f},     {100, 7.5f},
                          {101, 7.75f},   {150, 7.75f},   {151, 8.0f},    {200, 8.0f},    {201, 8.25f},
                          {250, 8.25f},   {251, 8.5f},    {300, 8.5f},    {301, 8.75f},   {350, 8.75f},
                          {351, 9.0f},    {400, 9.0f},    {401, 9.25f},   {450, 9.25f},   {451, 9.5f},
                          {500, 9.5f},    {501, 9.75f},   {550, 9.75f},   {551, 9.85f},   {600, 9.85f},
                          {601, 10.0f},   {650, 10.0f},   {651, 10.1f},   {750, 10.1f},   {751, 10.2f},
                          {1000, 10.2f},  {1001, 10.5f},  {1050, 10.5f},  {1051, 10.6f},  {1100, 10.6f},
                          {1101, 10.7f},  {1150, 10.7f},  {1151, 10.8f},  {1200, 10.8f},  {1201, 10.9f},
                          {1250, 10.9f},  {1251, 11.0f},  {1300, 11.0f},  {1301, 11.1f},  {1400, 11.1f},
                          {1401, 11.3f},  {1450, 11.3f},  {1451, 11.4f},  {99999, 11.4f},
                          {std::numeric_limits<int>::max(), 11.4f}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.distance);
        EXPECT_FLOAT_EQ(bandSpeed(e.distance, false), e.normal);
        // The slow column lies a whole 1.0 under the normal one. The subtraction rounds in float,
        // hence the tolerance.
        EXPECT_NEAR(bandSpeed(e.distance, true), e.normal - 1.0f, 1e-5f);
    }
}

// The cap applies to the normal column only. At 1200 the table says 10.8, which becomes 10.5 for
// land, yet with slow-down the result is 10.8 - 1 = 9.8, not 10.5 - 1 = 9.5. At 1451 the slow
// value 10.4 passes unchanged too.
TEST(SpeedTable, TheLandPieceStopsAt10Point5WithoutSlowDownOnly) {
    EXPECT_FLOAT_EQ(landSpeed(1000, false), 10.2f);
    EXPECT_FLOAT_EQ(landSpeed(1001, false), 10.5f);
    EXPECT_FLOAT_EQ(landSpeed(1200, false), 10.5f);
    EXPECT_FLOAT_EQ(landSpeed(5000, false), 10.5f);
    EXPECT_FLOAT_EQ(landSpeed(1200, true), 9.8f);
    EXPECT_FLOAT_EQ(landSpeed(1451, true), 10.4f);
    EXPECT_FLOAT_EQ(landSpeed(300, false), 8.5f);
}

TEST(SpeedTable, TheDistanceRoundsToTheNearestWholeMetre) {
    EXPECT_EQ(roundedDistance(50.4f), 50);
    EXPECT_EQ(roundedDistance(50.8f), 51);
    EXPECT_EQ(roundedDistance(50.5f), 51);
    EXPECT_EQ(roundedDistance(-0.4f), 0);
    EXPECT_EQ(roundedDistance(1450.4f), 1450);
    EXPECT_EQ(roundedDistance(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(roundedDistance(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(roundedDistance(-1e20f), std::numeric_limits<int>::min());
}

// Tiles and the four carriers, all started, moved by one frame at a distance.
class MovingPartsTest : public world_test::WorldTest {
protected:
    MovingPartsTest() {
        // Set in the constructor so that it is in place before a test calls loadRun. The Refs are
        // assigned inside the callback, so each load points them at the new scene's objects.
        extraBuild = [this](platform::Scene& s) {
            tile = object(s, "tile", "Untagged", {0.0f, 0.0f}).addComponent<game::tileSpeed>().gameObject().ref();
            auto& land = object(s, "land", "land", {0.0f, -3.0f}).addComponent<game::landMovement>();
            // The carriers are set moving by hand, because oneFrame measures a speed from the very
            // next frame.
            land.startMoving = true;
            landPiece = land.gameObject().ref();
            auto& b = object(s, "boat", "boat", {0.0f, -3.0f}).addComponent<game::boatMovement>();
            b.startMoving = true;
            boat = b.gameObject().ref();
            auto& f = object(s, "sinkingBoat", "boat", {0.0f, -3.0f}).addComponent<game::fallingboatMovement>();
            f.startMoving = true;
            sinkingBoat = f.gameObject().ref();
            auto& c = object(s, "caveMan", "caveMan", {0.0f, -3.0f}).addComponent<game::caveManMovement1>();
            c.startMoving = true;
            caveMan = c.gameObject().ref();
        };
    }

    // The speed each part moved at in the next frame.
    struct Speeds {
        float tile, land, boat, sinkingBoat, caveMan;
    };
    // Speed is measured as distance covered divided by frame time. Tiles move left and carriers
    // move right, so the tile's difference is taken the other way round to make both positive: a
    // tile going from 0 to -0.14 in 0.02 s gives 7.
    Speeds oneFrame() {
        const float t0 = tile->transform().position().x, l0 = landPiece->transform().position().x;
        const float b0 = boat->transform().position().x, s0 = sinkingBoat->transform().position().x;
        const float c0 = caveMan->transform().position().x;
        frames(1);
        // Read after the frame has run, so that it is the length of the frame just measured.
        const float dt = engine.time().deltaTime();
        return {(t0 - tile->transform().position().x) / dt, (landPiece->transform().position().x - l0) / dt,
                (boat->transform().position().x - b0) / dt, (sinkingBoat->transform().position().x - s0) / dt,
                (caveMan->transform().position().x - c0) / dt};
    }

    Ref<GameObject> tile, landPiece, boat, sinkingBoat, caveMan;
};

TEST_F(MovingPartsTest, TilesAndCarriersFollowTheTableAndTheLandPieceItsCap) {
    struct Case {
        float meters;
        bool slowDown;
        float tiles;  // tiles and every carrier but the land piece
        float land;
    };
    // The distances show rounding, table and cap together: 50.4 counts as 50 and 50.8 as 51. At
    // 1200 the tiles run at 10.8 while land is held at 10.5, but under slow-down both run at 9.8.
    const Case cases[] = {
        {50.4f, false, 7.0f, 7.0f},    {50.4f, true, 6.0f, 6.0f},     {50.8f, false, 7.5f, 7.5f},
        {50.8f, true, 6.5f, 6.5f},     {1200.0f, false, 10.8f, 10.5f}, {1200.0f, true, 9.8f, 9.8f},
        {1450.0f, false, 11.3f, 10.5f}, {1450.0f, true, 10.3f, 10.3f}, {1451.2f, false, 11.4f, 10.5f},
        {1451.2f, true, 10.4f, 10.4f},
    };
    loadRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meters << (c.slowDown ? " slow-down" : ""));
        player().meterCounter = c.meters;
        store.setInt("slowDown", c.slowDown ? 1 : 0);
        const Speeds v = oneFrame();
        // Dividing a small difference of positions by the frame time magnifies float rounding,
        // hence the wide tolerance.
        EXPECT_NEAR(v.tile, c.tiles, 2e-3f);
        EXPECT_NEAR(v.boat, c.tiles, 2e-3f);
        EXPECT_NEAR(v.sinkingBoat, c.tiles, 2e-3f);
        EXPECT_NEAR(v.caveMan, c.tiles, 2e-3f);
        EXPECT_NEAR(v.land, c.land, 2e-3f);
    }
}

// The flag is compared with 1, not with "anything but 0": at 400 metres a 2 leaves the table's
// 9.0, and a 1 gives 8.0.
TEST_F(MovingPartsTest, OnlyASlowDownFlagOf1SlowsTheLevel) {
    loadRun();
    player().meterCounter = 400.0f;
    store.setInt("slowDown", 2);
    EXPECT_NEAR(oneFrame().tile, 9.0f, 2e-3f);
    store.setInt("slowDown", 1);
    EXPECT_NEAR(oneFrame().tile, 8.0f, 2e-3f);
}

TEST_F(MovingPartsTest, ABlockedPlayerPushesTheTilesAt4EvenWhenDeadAndCarriersIgnoreBoth) {
    struct Case {
        bool blocked, dead;
        float meters;
        bool slowDown;
        float tiles;
    };
    // Being blocked comes first and gives 4 whatever the distance, slow-down or death: at 1451.2
    // with slow-down the table would say 10.4. Death alone stops the tiles.
    const Case cases[] = {
        {true, false, 10.0f, false, 4.0f},  {true, false, 1451.2f, true, 4.0f}, {true, true, 1451.2f, false, 4.0f},
        {true, true, 20.0f, true, 4.0f},    {false, true, 1451.2f, false, 0.0f}, {false, true, 20.0f, true, 0.0f},
    };
    loadRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blocked " << c.blocked << " dead " << c.dead << " at " << c.meters);
        // All the inputs are set afresh for each case, because the cases share one run and would
        // otherwise inherit the previous settings.
        player().thereIsCollision = c.blocked;
        player().alreadyDead2 = c.dead;
        player().meterCounter = c.meters;
        store.setInt("slowDown", c.slowDown ? 1 : 0);
        const Speeds v = oneFrame();
        EXPECT_NEAR(v.tile, c.tiles, 2e-3f);
        // A carrier already moving keeps the table's speed.
        EXPECT_NEAR(v.boat, bandSpeed(roundedDistance(c.meters), c.slowDown), 2e-3f);
        EXPECT_NEAR(v.caveMan, bandSpeed(roundedDistance(c.meters), c.slowDown), 2e-3f);
    }
}

TEST_F(MovingPartsTest, EachDestroyRequestTakesExactlyOneTile) {
    // The old callback is copied into inner before extraBuild is overwritten. Calling extraBuild
    // by name from inside would call this same lambda without end. The three added tiles join the
    // fixture's one to make 4.
    extraBuild = [this, inner = extraBuild](platform::Scene& s) {
        inner(s);
        for (int i = 0; i < 3; ++i) object(s, "tile", "Untagged", {5.0f * i, 0.0f}).addComponent<game::tileSpeed>();
    };
    loadRun();
    frames(1);
    ASSERT_EQ(countNamed("tile"), 4);
    for (int expected : {3, 2}) {
        // All the tiles see the same flag, so the one that serves it must clear it within the
        // frame, or the rest would go as well.
        store.setInt("tileEndDestroy", 1);
        frames(1);
        EXPECT_EQ(countNamed("tile"), expected);
        EXPECT_EQ(store.getInt("tileEndDestroy"), 0);
        // Further frames show that no tile acts late on a request already served.
        frames(3);
        EXPECT_EQ(countNamed("tile"), expected) << "a served request takes no more";
    }
    EXPECT_EQ(countNamed("land") + countNamed("boat") + countNamed("caveMan"), 3) << "carriers are not tiles";
}

}  // namespace
