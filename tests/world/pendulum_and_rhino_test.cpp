// The pendulums on the fixed step, and the rhino mount under the player.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/transform.h"
#include "world/hazards/pendulum.h"
#include "world/hazards/rhino_movement.h"
#include "world_test_support.h"

namespace {

using platform::GameObject;

// Notes, after every fixed step, what the pendulum of its object did in it.
class SwingLog : public platform::Component {
public:
    struct Step {
        int phase;
        float timer, turned;
    };
    std::vector<Step> steps;

    // The turn is the difference from the rotation noted one step earlier, so the first entry is
    // right only if the object starts unrotated, as lastRotation_ starts at 0. The lookup asks for
    // game::Pendulum, which lets one logger serve pendul, pendul1 and pendul2 alike.
    void fixedUpdate() override {
        const auto* p = gameObject().getComponent<game::Pendulum>();
        const float rotation = transform().localRotation();
        steps.push_back({p->phase, p->timer, rotation - lastRotation_});
        lastRotation_ = rotation;
    }

private:
    float lastRotation_ = 0.0f;
};

class PendulumTest : public world_test::WorldTest {
protected:
    // The returned reference points into the scene that is loaded now, so it must not be used
    // after another loadRun.
    template <class P>
    SwingLog& swinging(const char* name) {
        // Filled in by the callback below and dereferenced straight after it, so build has to run
        // the callback before it returns.
        SwingLog* log = nullptr;
        build([&](platform::Scene& s) {
            GameObject& o = object(s, name, "Untagged", {});
            o.addComponent<P>();
            log = &o.addComponent<SwingLog>();  // after the pendulum: it sees each step done
        });
        return *log;
    }
};

TEST_F(PendulumTest, ThePhaseRuns0To3AndRoundAdvancingWhenTheTimerPasses1) {
    loadRun();
    SwingLog& log = swinging<game::pendul>("pendul");
    seconds(9.0);
    ASSERT_GT(log.steps.size(), 400U);

    // Seeded with the phase of the first step; after that only changes are appended. A phase lasts
    // slightly over a second, since the timer must pass 1 before it ends, so eight changes fit
    // into 9 seconds and the ninth does not: nine entries in all.
    std::vector<int> phases{log.steps[0].phase};
    const float step = engine.time().fixedDeltaTime();
    for (std::size_t i = 1; i < log.steps.size(); ++i) {
        const auto& before = log.steps[i - 1];
        const auto& now = log.steps[i];
        if (now.phase != before.phase) {
            phases.push_back(now.phase);
            EXPECT_EQ(now.phase, (before.phase + 1) % 4);
            // What the timer had beyond 1 is dropped, not carried into the next phase.
            EXPECT_EQ(now.timer, 0.0f);
            EXPECT_GT(before.timer + step, 1.0f) << "it advanced in the first step past 1";
        } else {
            // Exact equality works because the test repeats the same float addition as the
            // pendulum.
            EXPECT_EQ(now.timer, before.timer + step);
            EXPECT_LE(now.timer, 1.0f);
        }
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST_F(PendulumTest, TheTurnPerStepFollowsTheTriangleWaveAndPendul1Mirrors) {
    loadRun();
    SwingLog& one = swinging<game::pendul>("pendul");
    SwingLog& mirrored = swinging<game::pendul1>("pendul1");
    SwingLog& half = swinging<game::pendul2>("pendul2");
    seconds(4.5);
    const float step = engine.time().fixedDeltaTime();
    // The first step: phase 0, timer one step in.
    EXPECT_NEAR(one.steps[0].turned, 1.0f * (1.0f - step), 1e-5f);
    EXPECT_NEAR(mirrored.steps[0].turned, -0.5f * (1.0f - step), 1e-5f);
    EXPECT_NEAR(half.steps[0].turned, 0.5f * (1.0f - step), 1e-5f);
    // One index serves all three logs, so the pendulums must begin on the same fixed step. That is
    // why all are built before any time is run.
    for (std::size_t i = 0; i < one.steps.size(); ++i) {
        const auto& s = one.steps[i];
        // With the timer at 0.25 the turn is 0.75 in phase 0, -0.25 in phase 1, -0.75 in phase 2
        // and 0.25 in phase 3. Over a full round the turns cancel out.
        const float expected = s.phase == 0   ? 1.0f - s.timer
                               : s.phase == 1 ? -s.timer
                               : s.phase == 2 ? -(1.0f - s.timer)
                                              : s.timer;
        ASSERT_NEAR(s.turned, expected, 1e-4f) << "step " << i << " phase " << s.phase;
        ASSERT_NEAR(mirrored.steps[i].turned, -0.5f * expected, 1e-4f) << "step " << i;
        ASSERT_NEAR(half.steps[i].turned, 0.5f * expected, 1e-4f) << "step " << i;
    }
}

TEST_F(PendulumTest, APendulumStandsStillWhileTheGameIsPaused) {
    loadRun();
    SwingLog& log = swinging<game::pendul>("pendul");
    seconds(0.5);
    const std::size_t steps = log.steps.size();
    // At scale 0 no fixed step runs at all, so the length of the log is enough to show the
    // standstill.
    engine.time().setTimeScale(0.0);
    seconds(1.0);
    EXPECT_EQ(log.steps.size(), steps);
}

TEST_F(PendulumTest, DuringARhinoRideTheRhinoIsBroughtForwardAndGoesWithThePlayer) {
    struct Case {
        float x;
        platform::Vec2 expected;
    };
    // A rhino at -2.5 is moved to the riding place at (-1.88, -1.81), while one at -1.5 is already
    // far enough forward and keeps its position.
    for (const Case c : {Case{-2.5f, {-1.88f, -1.81f}}, Case{-1.5f, {-1.5f, -1.0f}}}) {
        SCOPED_TRACE(c.x);
        // The store outlives a run, so the 1 set by the previous case would start this one with
        // the ride already on.
        store.setInt("rhino", 0);
        loadRun();
        GameObject* rhino = nullptr;
        build([&](platform::Scene& s) {
            rhino = &object(s, "rhino", "Untagged", {c.x, -1.0f});
            rhino->addComponent<game::rhinoMovement>();
        });
        frames(2);
        EXPECT_EQ(rhino->transform().parent(), nullptr) << "no ride yet";
        EXPECT_FLOAT_EQ(rhino->transform().position().x, c.x);

        store.setInt("rhino", 1);
        frames(1);
        EXPECT_NEAR(rhino->transform().position().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(rhino->transform().position().y, c.expected.y, 1e-5f);
        ASSERT_EQ(rhino->transform().parent(), &playerObject().transform());

        // The expected rise of exactly 2 rests on the player having stood at height 0 until now.
        playerObject().transform().setPosition({0.0f, 2.0f, 0.0f});
        frames(1);
        EXPECT_NEAR(rhino->transform().position().y, c.expected.y + 2.0f, 1e-5f) << "it rides along";
    }
}

}  // namespace
