// Boats, land pieces and sinking boats: what starts and stops them.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "world/carriers/boat_movement.h"
#include "world/carriers/fallingboat_movement.h"
#include "world/carriers/land_movement.h"
#include "world_test_support.h"

namespace {

using platform::GameObject;
using platform::Ref;

// Puts carriers into a loaded run and drives them by contact: the player or a tagged marker is
// moved onto them, and their flags, sounds and heights are read a few frames later. A contact
// needs frames to take effect, so the tests step the engine after each change before checking. The
// first two tests cover starting and the lasting stop, the third the sinking and rising.
class CarriersTest : public world_test::WorldTest {
protected:
    template <class C>
    C& carrier(const char* name, platform::Vec2 at) {
        // Filled in by the build callback, which has to run before build returns, because the
        // result is dereferenced straight after.
        C* made = nullptr;
        build([&](platform::Scene& s) {
            GameObject& o = trigger(s, name, "boat", at, {2.0f, 0.5f});
            made = &o.addComponent<C>();
            // The branch is dropped at compile time for landMovement, so that type needs no
            // playSound member.
            if constexpr (!std::is_same_v<C, game::landMovement>) made->playSound = sound(s, std::string(name) + "Sound");
        });
        return *made;
    }
    void touchWith(const char* tag, platform::Vec2 at) {
        build([&](platform::Scene& s) { trigger(s, std::string("marker ") + tag, tag, at, {0.3f, 0.3f}); });
        frames(2);
    }
};

TEST_F(CarriersTest, ABoatStartsUnderThePlayerOrItsSensorAndStopsForGoodAtItsMarker) {
    for (const char* starter : {"player", "theGroundCheck"}) {
        SCOPED_TRACE(starter);
        // Both passes use the same sound name, so the log is emptied to let each pass count
        // exactly one start.
        silence->clearEvents();
        loadRun();
        auto& boat = carrier<game::boatMovement>("boat", {30.0f, 0.0f});
        frames(2);
        EXPECT_FALSE(boat.startMoving);
        if (std::string(starter) == "player") {
            playerObject().transform().setPosition({30.0f, 0.0f, 0.0f});
            frames(2);
        } else {
            touchWith("theGroundCheck", {30.5f, 0.0f});
        }
        EXPECT_TRUE(boat.startMoving);
        EXPECT_EQ(plays("boatSound"), 1);
        EXPECT_TRUE(boat.playSound->isPlaying());

        touchWith("boatBack", {29.5f, 0.0f});
        EXPECT_FALSE(boat.startMoving);
        EXPECT_TRUE(boat.stopforever);
        EXPECT_FALSE(boat.playSound->isPlaying());

        // The player steps off and on again: a stopped boat stays stopped.
        playerObject().transform().setPosition({0.0f, 20.0f, 0.0f});
        frames(2);
        // The boat has travelled since it was made, so its present position is used, not the 30 it
        // started at.
        playerObject().transform().setPosition(boat.transform().position());
        frames(2);
        EXPECT_FALSE(boat.startMoving);
        EXPECT_EQ(plays("boatSound"), 1);
    }
}

TEST_F(CarriersTest, LandAndBoatsStopAtTheirOwnMarkersTheTileEndAndTheGround) {
    struct Case {
        const char* tag;
        bool stopsLand, stopsBoat;
    };
    // landBack stops land but not boats, boatBack the reverse, and nut shows that an unrelated tag
    // stops neither.
    const Case cases[] = {{"tileEnd", true, true},   {"Ground", true, true}, {"landBack", true, false},
                          {"boatBack", false, true}, {"nut", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        loadRun();
        auto& land = carrier<game::landMovement>("land", {30.0f, 0.0f});
        auto& boat = carrier<game::boatMovement>("boat", {60.0f, 0.0f});
        auto& sinking = carrier<game::fallingboatMovement>("sinking", {90.0f, 0.0f});
        // Set by hand, so that no starting contact is needed and the marker alone decides the
        // result. The 30 units between carriers keep each marker on one of them.
        land.startMoving = boat.startMoving = sinking.startMoving = true;
        for (float x : {30.0f, 60.0f, 90.0f}) touchWith(c.tag, {x, 0.0f});
        EXPECT_EQ(land.stopforever, c.stopsLand);
        EXPECT_EQ(land.startMoving, !c.stopsLand);
        EXPECT_EQ(boat.stopforever, c.stopsBoat);
        EXPECT_EQ(sinking.stopforever, c.stopsBoat);
    }
}

TEST_F(CarriersTest, ASinkingBoatSinksUnderThePlayerAndRisesToItsHeightAfterTheJump) {
    loadRun();
    auto& boat = carrier<game::fallingboatMovement>("sinking", {30.0f, -1.0f});
    boat.maxHeight = -0.5f;
    playerObject().transform().setPosition({30.0f, -1.0f, 0.0f});
    frames(2);
    ASSERT_TRUE(boat.startMoving);
    EXPECT_FALSE(boat.jumped);
    EXPECT_EQ(plays("sinkingSound"), 1);

    // Carried along and sinking; the player rides with it, as on the real boat.
    auto follow = [&] {
        const platform::Vec3 at = boat.transform().position();
        playerObject().transform().setPosition(at);
    };
    float y0 = boat.transform().position().y;
    for (int i = 0; i < 15; ++i) {
        frames(1);
        // The player must be moved after every frame: once the contact ends, the boat takes it for
        // a jump and rises.
        follow();
    }
    // 15 frames are 0.25 s, so sinking at 3 per second takes it down 0.75.
    EXPECT_NEAR(boat.transform().position().y - y0, -3.0f * 0.25f, 0.01f);

    playerObject().transform().setPosition({0.0f, 20.0f, 0.0f});  // the jump
    frames(2);
    EXPECT_TRUE(boat.jumped);
    EXPECT_EQ(plays("sinkingSound"), 2);
    y0 = boat.transform().position().y;
    seconds(0.25);
    EXPECT_NEAR(boat.transform().position().y - y0, 2.0f * 0.25f, 0.01f);
    // Less than one unit is left to rise, which takes under half a second at 2 per second. The
    // 0.04 tolerance leaves room for one frame's step of about 0.033 past the height.
    seconds(2.0);
    EXPECT_NEAR(boat.transform().position().y, -0.5f, 0.04f) << "holds at its height";
    const float held = boat.transform().position().y;
    seconds(0.5);
    EXPECT_FLOAT_EQ(boat.transform().position().y, held);

    follow();  // landing on it again
    frames(2);
    EXPECT_FALSE(boat.jumped);
    EXPECT_LT(boat.transform().position().y, held);
}

}  // namespace
