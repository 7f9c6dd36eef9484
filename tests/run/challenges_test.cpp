// The challenges as the run drives them: the panel from the first frame, the
// award at 200 m and its count-up on the run's widgets.

#include "platform/render/animator.h"
#include "platform/ui/slider.h"
#include "run_test_support.h"

namespace run_test {
namespace {

class RunChallenges : public RunSceneTest {
protected:
    void SetUp() override {
        for (int n = 1; n <= 7; ++n) store.setInt("challenge" + std::to_string(n) + "offline", 11111);
        store.setInt("justStarted", 1);
        store.setInt("Score", 40);
    }
    float bar() { return component<platform::ui::Slider>("yourSlider").value(); }
    std::string controller(std::string_view name) {
        return component<platform::render::Animator>(name).controllerPath();
    }
};

TEST_F(RunChallenges, AFreshGuestInTheForestIsPaidAtTwoHundredMetres) {
    loadRun();
    frames(1);
    EXPECT_TRUE(shown("bonusImg"));
    EXPECT_EQ(shownText("bonusText"), "+500");
    EXPECT_EQ(shownText("neededDistance"), "200");
    playUntilClock(25.0f);  // 100 m
    EXPECT_NEAR(bar(), 0.5f, 0.01f);
    playUntilClock(49.8f);  // 199 m
    EXPECT_EQ(store.getInt("Score"), 40);

    playUntilClock(49.9f);  // "200" shows from 49.85 s on
    EXPECT_EQ(store.getInt("Score"), 540);
    EXPECT_EQ(shownText("ScoreText"), "540");
    EXPECT_EQ(store.getInt("challenge1offline"), 21111);
    EXPECT_EQ(shownText("bonusText"), "+1000");
    EXPECT_TRUE(player().bonusCountUp().startCounting);
    EXPECT_EQ(controller("winningTxt"), "");

    // The count-up shows the bonus rising to "+ 500" in about a second...
    playFor(0.5);
    EXPECT_NE(shownText("theBounsText"), "+ 500");
    playFor(0.6);
    EXPECT_EQ(shownText("theBounsText"), "+ 500");
    EXPECT_FALSE(player().bonusCountUp().startCounting);
    // ...and a second later the bonus text starts its animation.
    EXPECT_EQ(controller("winningTxt"), "");
    playFor(1.1);
    EXPECT_EQ(controller("winningTxt"), "Animation/Text");
    EXPECT_EQ(store.getInt("Score"), 540);  // counted once
}

TEST_F(RunChallenges, BonusNutsAddsToTheLiveTotalAndShowsIt) {
    loadRun();
    player().bonusNuts(25);
    EXPECT_EQ(store.getInt("Score"), 65);
    EXPECT_EQ(shownText("ScoreText"), "65");
    player().MoveSlider(0.75f);
    EXPECT_FLOAT_EQ(bar(), 0.75f);
}

}  // namespace
}  // namespace run_test
