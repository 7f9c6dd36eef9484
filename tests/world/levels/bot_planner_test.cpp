// The bot's planner on made-up views of a run: when it taps and when it waits.

#include <gtest/gtest.h>

#include "bot/bot_planner.h"
#include "world/levels/runner_body.h"

namespace {

using game::bot::BotBox;
using game::bot::BotPlan;
using game::bot::BotPlanner;
using game::bot::BotThing;
using game::bot::BotView;

constexpr float groundY = game::levels::groundTop;
constexpr float tile = -7.0f;  // the tiles' speed at the start of a run

BotThing ground(float left, float right, float speed = tile) {
    BotThing g;
    g.box = {left, right, groundY - 2.0f, groundY};
    g.motion.velocity = {speed, 0.0f};
    return g;
}

// A hazard box `above` metres over the ground's top, `ahead` metres in front of the runner.
BotThing hazard(float ahead, float above, float width, float height, float speed) {
    const float x = game::levels::runnerStart.x + ahead;
    BotThing h;
    h.box = {x - width / 2, x + width / 2, groundY + above, groundY + above + height};
    h.motion.velocity = {speed, 0.0f};
    return h;
}

BotView standing() {
    BotView view;
    view.runner = game::levels::runnerStart;
    view.canJump = true;
    view.jumpCount = 0;
    view.gravity = -9.81f * game::levels::RunnerBody::gravityScale;
    view.jumpSpeed = 18.5f / game::levels::RunnerBody::mass;
    view.deathHeight = -6.0f;
    return view;
}

TEST(BotPlanner, FlatGroundNeedsNoTapAndNoSearch) {
    BotView view = standing();
    view.surfaces.push_back(ground(-20.0f, 40.0f));
    const auto verdict = BotPlanner().decide(view);
    EXPECT_FALSE(verdict.tapNow);
    EXPECT_FALSE(verdict.searched);
    EXPECT_GT(verdict.margin, 0.0f);
}

TEST(BotPlanner, AGapIsJumpedNeitherTooEarlyNorTooLate) {
    const float x = game::levels::runnerStart.x;
    const BotPlanner planner;
    // The gap's near edge far ahead: nothing to do yet.
    BotView far = standing();
    far.surfaces = {ground(-20.0f, x + 12.0f), ground(x + 15.0f, x + 40.0f)};
    EXPECT_FALSE(planner.decide(far).tapNow);
    // The ground ends under the runner's back foot: jump now or within a step or two.
    BotView edge = standing();
    edge.surfaces = {ground(-20.0f, x - 0.62f), ground(x + 2.4f, x + 30.0f)};
    const auto verdict = planner.decide(edge);
    EXPECT_GE(verdict.firstTap, 0);
    EXPECT_LE(verdict.firstTap, 2);
    EXPECT_GT(verdict.margin, 0.0f) << "a 3 m gap at 7 m/s is easily jumped";
    // Doing nothing there drops into the gap (and runs into its far side).
    EXPECT_LT(planner.evaluate(edge, BotPlan{}), 0.0f);
}

TEST(BotPlanner, AChargingBearIsJumpedWhenItComesClose) {
    const BotPlanner planner;
    BotView view = standing();
    view.surfaces.push_back(ground(-20.0f, 40.0f));
    view.hazards.push_back(hazard(12.0f, 0.0f, 1.5f, 0.95f, tile - 6.0f));
    EXPECT_FALSE(planner.decide(view).tapNow) << "the bear is a second away";
    view.hazards[0] = hazard(2.6f, 0.0f, 1.5f, 0.95f, tile - 6.0f);
    const auto verdict = planner.decide(view);
    EXPECT_TRUE(verdict.tapNow);
    EXPECT_GT(verdict.margin, 0.0f);
}

TEST(BotPlanner, AHighBatIsLetPassAndAJumpIntoItFails) {
    const BotPlanner planner;
    BotView view = standing();
    view.surfaces.push_back(ground(-20.0f, 40.0f));
    view.hazards.push_back(hazard(4.0f, 2.3f, 0.9f, 0.5f, tile - 5.0f));
    EXPECT_FALSE(planner.decide(view).tapNow);
    EXPECT_LT(planner.evaluate(view, BotPlan{{0}}), 0.0f) << "jumping now meets the bat";
    EXPECT_GT(planner.evaluate(view, BotPlan{}), 0.0f);
}

TEST(BotPlanner, NoTapAfterTheDoubleJumpAndNoFearWhenInvulnerable) {
    const BotPlanner planner;
    BotView air = standing();
    air.canJump = false;  // the double jump is spent
    air.runner.y += 2.0f;
    air.surfaces = {ground(-20.0f, air.runner.x - 3.0f)};
    EXPECT_FALSE(planner.decide(air).tapNow);

    BotView super = standing();
    super.invulnerable = true;
    super.surfaces.push_back(ground(-20.0f, 40.0f));
    super.hazards.push_back(hazard(1.0f, 0.0f, 1.5f, 0.95f, tile - 6.0f));
    const auto verdict = planner.decide(super);
    EXPECT_FALSE(verdict.tapNow);
    EXPECT_FALSE(verdict.searched);
}

TEST(BotPlanner, ASlabThatKeepsPaceCarriesTheRunnerOverAWideGap) {
    const float x = game::levels::runnerStart.x;
    const BotPlanner planner;
    BotView view = standing();
    // Standing on the slab's near end; the far ground is 9 m on.
    BotThing slab;
    slab.box = {x - 0.8f, x + 2.1f, groundY - 0.6f, groundY};
    slab.motion.velocity = {tile, 0.0f};
    slab.motion.changesWhenStoodOn = true;
    slab.motion.velocityWhenStoodOn = {0.0f, 0.0f};
    view.surfaces = {ground(-20.0f, x - 0.9f), slab, ground(x + 9.0f, x + 40.0f)};
    EXPECT_GT(planner.evaluate(view, BotPlan{}), 0.0f) << "riding the slab is safe";
    EXPECT_FALSE(planner.decide(view).tapNow);
}

}  // namespace
