// The tile stream, the end checks and tileSpeed together: an endless level of
// six 20-unit patterns that join without gaps, while the oldest tiles go, for a
// minute of play with the distance rising as in a run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "world/speed/speed_table.h"
#include "world/speed/tile_speed.h"
#include "world/stream/repeating_bg.h"
#include "world/stream/tile_end_check.h"
#include "world_test_support.h"

namespace {

using platform::GameObject;
using platform::Prefab;

constexpr float patternWidth = 20.0f;
constexpr float startXTile = 30.0f;
// The check and the end markers are wide enough that no step of the tiles can
// jump a marker past the check (at 11.4 units per second, two frames between
// physics steps move a tile 0.38).
constexpr float checkWidth = 1.0f;
constexpr float markerWidth = 0.5f;
// A marker starts touching the check when its pattern's right end stands where
// the next pattern's left end will be placed.
constexpr float checkX = startXTile - patternWidth / 2.0f - checkWidth / 2.0f - markerWidth / 2.0f;
constexpr float destroyX = -40.0f;

class EndlessStreamTest : public world_test::WorldTest {
protected:
    EndlessStreamTest() {
        extraBuild = [this](platform::Scene& s) {
            auto& stream = object(s, "tileStream", "Untagged", {}).addComponent<game::repeatingBG>();
            for (int i = 0; i < 6; ++i) stream.TilePatterns.push_back(pattern(i));
            stream.TilePatternsFirstSTart = {stream.TilePatterns[0], pattern(6)};
            stream.startXTile = startXTile;
            trigger(s, "check", "Untagged", {checkX, 0.0f}, {checkWidth, 30.0f}).addComponent<game::tileEndCheck>();
            trigger(s, "destroyCheck", "Untagged", {destroyX, 0.0f}, {checkWidth, 30.0f})
                .addComponent<game::tileEndCheckDestroy>();
        };
    }

    Prefab pattern(int index) {
        return Prefab("pattern" + std::to_string(index), [this](platform::Scene& s) -> GameObject& {
            GameObject& root = s.createObject("tile");
            root.addComponent<game::tileSpeed>();
            GameObject& ground = s.createObject("ground", root);
            ground.setTag("Ground");
            ground.transform().setLocalPosition({0.0f, -8.0f, 0.0f});
            ground.addComponent<platform::physics::BoxCollider2D>().setSize({patternWidth, 1.0f});
            GameObject& marker = s.createObject("end", root);
            marker.setTag("tileEnd");
            marker.transform().setLocalPosition({patternWidth / 2.0f, -5.0f, 0.0f});
            marker.addComponent<platform::physics::BoxCollider2D>().setSize({markerWidth, 0.5f});
            roots.push_back(root.ref());
            return root;
        });
    }

    std::vector<platform::Ref<GameObject>> roots;  // every pattern placed, in order
};

TEST_F(EndlessStreamTest, AMinuteOfPlayKeepsTheLevelJoinedAndItsTilesFew) {
    store.setInt("firstPlaying", 2);
    loadRun();
    double travelled = 0.0;
    int mostTiles = 0;
    float worstGap = 0.0f;
    std::size_t checkedJoins = 0;
    for (int frame = 0; frame < 3600; ++frame) {
        player().meterCounter = std::round(static_cast<float>(clock()) * 10.0f) / 10.0f * 4.0f;
        frames(1);
        travelled += static_cast<double>(
            game::speed::bandSpeed(game::speed::roundedDistance(player().meterCounter), false) *
            engine.time().deltaTime());
        mostTiles = std::max(mostTiles, countNamed("tile"));
        // Each new pattern, in its first frame, against the one before it.
        for (; checkedJoins + 1 < roots.size(); ++checkedJoins) {
            const GameObject* before = roots[checkedJoins].get();
            const GameObject* after = roots[checkedJoins + 1].get();
            ASSERT_NE(before, nullptr);
            ASSERT_NE(after, nullptr);
            const float gap = (after->transform().position().x - patternWidth / 2.0f) -
                              (before->transform().position().x + patternWidth / 2.0f);
            worstGap = std::max(worstGap, std::fabs(gap));
        }
    }
    const double expectedPatterns = 1.0 + travelled / static_cast<double>(patternWidth);
    EXPECT_NEAR(static_cast<double>(roots.size()), expectedPatterns, 1.5);
    EXPECT_GT(roots.size(), 20U);
    EXPECT_LT(worstGap, 0.5f) << "patterns join within one step's motion";
    EXPECT_LE(mostTiles, 5) << "the destroy check keeps the level short";
    EXPECT_EQ(store.getInt("tileEndDestroy"), 0);
    for (std::size_t i = 0; i + 4 < roots.size(); ++i) EXPECT_FALSE(alive(roots[i])) << "the oldest go first: " << i;
}

}  // namespace
