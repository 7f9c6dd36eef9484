// The scrolling backgrounds: their own fixed speeds, and which one stops at death.
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "world/backgrounds/scrolling_background.h"
#include "world_test_support.h"

namespace {

using platform::render::SpriteRenderer;

// Measures how far two sprites' texture offsets slide in x while a loaded run plays on. The
// constructor sets the build hook, so the sprites already exist when a test reads them by name
// after loadRun. Each test takes an offset, lets time pass or changes the player, and compares.
class BackgroundsTest : public world_test::WorldTest {
protected:
    BackgroundsTest() {
        extraBuild = [this](platform::Scene& s) {
            auto& far = object(s, "far", "Untagged", {}).addComponent<SpriteRenderer>();
            far.gameObject().addComponent<game::scrollingBackground>().bgRend = far;
            auto& sky = object(s, "sky", "Untagged", {}).addComponent<SpriteRenderer>();
            sky.gameObject().addComponent<game::scrollingBackground1>().bgRend = sky;
        };
    }
    float offset(const char* name) const {
        return engine.find(name)->getComponent<SpriteRenderer>()->material().mainTextureOffset().x;
    }
};

TEST_F(BackgroundsTest, OneStopsAtTheDeathAndTheOtherNeverDoes) {
    loadRun();
    frames(1);  // the components' first frame is the one after creation
    const float far0 = offset("far"), sky0 = offset("sky");
    seconds(2.0);
    // Two seconds at 0.035 and 0.02 per second give 0.07 and 0.04.
    EXPECT_NEAR(offset("far") - far0, 0.07f, 1e-4f);
    EXPECT_NEAR(offset("sky") - sky0, 0.04f, 1e-4f);

    player().alreadyDead2 = true;
    const float far1 = offset("far"), sky1 = offset("sky");
    seconds(2.0);
    EXPECT_FLOAT_EQ(offset("far"), far1);
    EXPECT_NEAR(offset("sky") - sky1, 0.04f, 1e-4f);
    EXPECT_FLOAT_EQ(engine.find("far")->getComponent<SpriteRenderer>()->material().mainTextureOffset().y, 0.0f);
}

TEST_F(BackgroundsTest, NeitherTheSlowDownNorTheDistanceChangesTheirSpeed) {
    loadRun();
    frames(1);
    player().meterCounter = 1451.2f;
    store.setInt("slowDown", 1);
    const float far0 = offset("far"), sky0 = offset("sky");
    seconds(1.0);
    EXPECT_NEAR(offset("far") - far0, 0.035f, 1e-4f);
    EXPECT_NEAR(offset("sky") - sky0, 0.02f, 1e-4f);
}

TEST_F(BackgroundsTest, TheOffsetKeepsGrowingPastAWholePicture) {
    loadRun();
    // About 66.7 s gives 66.7 * 0.035 = 2.33 and 66.7 * 0.02 = 1.33, so both bounds fail if the
    // offset is wrapped back into 0 to 1.
    for (int i = 0; i < 200; ++i) engine.runFrame(1.0 / 3.0);  // about 67 s
    EXPECT_GT(offset("far"), 2.0f);
    EXPECT_GT(offset("sky"), 1.0f);
}

}  // namespace
