#include "bot/bot_planner.h"

#include <algorithm>
#include <cmath>

#include "world/levels/runner_body.h"

namespace game::bot {

using game::levels::RunnerBody;
namespace {

// The runner's shape in the model: a box a little inside its capsule for the
// hazards, and the stretch under it that stands on a surface (the ground
// sensor at its back, the round bottom of the capsule in the middle).
constexpr float bodyHalfWidth = 0.55f;
constexpr float bodyHalfHeight = 0.48f;
constexpr float supportLeft = -0.63f;
constexpr float supportRight = 0.3f;
constexpr float feet = RunnerBody::standingHeight;
constexpr float comfortable = 0.35f;  // a no-tap margin this wide needs no search
constexpr float marginCap = 1.5f;
// Each tap must buy this much margin: a double jump is chosen only when it is clearly better.
constexpr float tapCost = 0.1f;
// Between plans as good as each other, the one that waits longer keeps more
// choices open (and sees the world a little longer before it commits).
constexpr float waitBonus = 0.002f;

constexpr int firstTaps[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 22, 26, 30};
constexpr int secondTapGaps[] = {3, 5, 7, 9, 11, 13, 16, 19, 23};

float gapBetween(const BotBox& a, const BotBox& b) {
    const float dx = std::max({0.0f, b.left - a.right, a.left - b.right});
    const float dy = std::max({0.0f, b.bottom - a.top, a.bottom - b.top});
    return std::max(dx, dy);
}

// Where a thing's box is `t` seconds from now, by its own motion.
BotBox boxAt(const BotThing& thing, float t) {
    const BotMotion& m = thing.motion;
    if (m.changes && m.velocity.x < 0.0f && thing.box.left > m.changeAtX) {
        const float tc = (m.changeAtX - thing.box.left) / m.velocity.x;
        if (t > tc) {
            const float after = t - tc;
            const platform::Vec2 at = m.velocity * tc + m.velocityAfter * after + m.accelerationAfter * (0.5f * after * after);
            return thing.box.moved(at);
        }
    }
    if (m.changes && thing.box.left <= m.changeAtX) {
        // Already in its zone: its new motion from now on.
        return thing.box.moved(m.velocityAfter * t + m.accelerationAfter * (0.5f * t * t));
    }
    return thing.box.moved(m.velocity * t + m.acceleration * (0.5f * t * t));
}

struct Scene {
    std::vector<const BotThing*> surfaces;
    std::vector<const BotThing*> hazards;
    // boxes[step][i], step 0 is now
    std::vector<std::vector<BotBox>> surfaceBoxes;
    std::vector<std::vector<BotBox>> hazardBoxes;
};

// Only what comes near the runner within the look-ahead takes part.
Scene prepare(const BotView& view) {
    Scene s;
    const float horizon = BotPlanner::stepSeconds * BotPlanner::horizonSteps;
    auto near = [&](const BotThing& thing, float reach) {
        const BotBox a = boxAt(thing, 0.0f);
        const BotBox b = boxAt(thing, horizon);
        const BotBox c = boxAt(thing, horizon * 0.5f);
        const float left = std::min({a.left, b.left, c.left});
        const float right = std::max({a.right, b.right, c.right});
        return right > view.runner.x - reach && left < view.runner.x + reach;
    };
    for (const BotThing& t : view.surfaces)
        if (near(t, 1.5f)) s.surfaces.push_back(&t);
    if (!view.invulnerable)
        for (const BotThing& t : view.hazards)
            if (near(t, 2.5f)) s.hazards.push_back(&t);
    s.surfaceBoxes.resize(BotPlanner::horizonSteps + 1);
    s.hazardBoxes.resize(BotPlanner::horizonSteps + 1);
    for (int step = 0; step <= BotPlanner::horizonSteps; ++step) {
        const float t = BotPlanner::stepSeconds * static_cast<float>(step);
        for (const BotThing* thing : s.surfaces) s.surfaceBoxes[static_cast<std::size_t>(step)].push_back(boxAt(*thing, t));
        for (const BotThing* thing : s.hazards) s.hazardBoxes[static_cast<std::size_t>(step)].push_back(boxAt(*thing, t));
    }
    return s;
}

float evaluateOn(const BotView& view, const Scene& scene, const BotPlan& plan) {
    const float dt = BotPlanner::stepSeconds;
    const int horizon = BotPlanner::horizonSteps;
    const float x = view.runner.x;
    float y = view.runner.y;
    float vy = view.verticalSpeed;
    bool canJump = view.canJump;
    int jumpCount = view.jumpCount;
    int standing = -1;
    float standingSince = 0.0f;
    BotBox standingBox;
    float margin = marginCap;

    // Standing now: on the surface right under the feet.
    if (std::fabs(vy) < 0.5f) {
        for (std::size_t i = 0; i < scene.surfaces.size(); ++i) {
            const BotBox& b = scene.surfaceBoxes[0][i];
            if (b.right > x + supportLeft && b.left < x + supportRight && std::fabs((y - feet) - b.top) < 0.2f) {
                standing = static_cast<int>(i);
                standingBox = b;
            }
        }
    }

    auto surfaceBox = [&](std::size_t i, int step) {
        const BotThing& thing = *scene.surfaces[i];
        if (static_cast<int>(i) == standing && thing.motion.changesWhenStoodOn) {
            const float t = dt * static_cast<float>(step) - standingSince;
            return standingBox.moved(thing.motion.velocityWhenStoodOn * t);
        }
        return scene.surfaceBoxes[static_cast<std::size_t>(step)][i];
    };

    for (int step = 1; step <= horizon; ++step) {
        if (std::find(plan.taps.begin(), plan.taps.end(), step - 1) != plan.taps.end() && canJump) {
            vy = view.jumpSpeed;
            if (++jumpCount == 2) {
                canJump = false;
                jumpCount = 0;
            }
            standing = -1;
        }
        if (standing >= 0) {
            const BotBox b = surfaceBox(static_cast<std::size_t>(standing), step);
            if (b.right > x + supportLeft && b.left < x + supportRight) {
                const float newY = b.top + feet;
                vy = (newY - y) / dt;
                y = newY;
            } else {
                standing = -1;  // walked off its end: falling from here
                vy = std::min(vy, 0.0f);
            }
        }
        if (standing < 0) {
            vy += view.gravity * dt;
            const float newY = y + vy * dt;
            if (vy <= 0.0f) {
                float best = -1e9f;
                int landOn = -1;
                for (std::size_t i = 0; i < scene.surfaces.size(); ++i) {
                    const BotBox b = surfaceBox(i, step);
                    if (b.right <= x + supportLeft || b.left >= x + supportRight) continue;
                    if (y - feet >= b.top - 0.05f && newY - feet <= b.top && b.top > best) {
                        best = b.top;
                        landOn = static_cast<int>(i);
                    }
                }
                if (landOn >= 0) {
                    const BotBox b = surfaceBox(static_cast<std::size_t>(landOn), step);
                    y = b.top + feet;
                    vy = 0.0f;
                    standing = landOn;
                    standingSince = dt * static_cast<float>(step);
                    standingBox = b;
                    canJump = true;
                    jumpCount = 0;
                    // How far inside the edges it came down.
                    margin = std::min(margin, std::min(x + supportLeft - b.left, b.right - (x + supportRight)) + 0.6f);
                    continue;
                }
            }
            y = newY;
        }

        const float lateness = static_cast<float>(horizon - step) / static_cast<float>(horizon);
        if (y < view.deathHeight) return -1.0f - lateness;
        const BotBox body{x - bodyHalfWidth, x + bodyHalfWidth, y - bodyHalfHeight, y + bodyHalfHeight};
        for (const BotBox& h : scene.hazardBoxes[static_cast<std::size_t>(step)]) {
            if (body.overlaps(h)) return -1.0f - lateness;
            margin = std::min(margin, gapBetween(body, h));
        }
        // Running into a surface's side: blocked and pushed back, the run slowed.
        // Beside one (lower than its top), how near its side came counts too.
        const BotBox shins{x - bodyHalfWidth, x + bodyHalfWidth, y - feet + 0.12f, y + bodyHalfHeight};
        for (std::size_t i = 0; i < scene.surfaces.size(); ++i) {
            if (static_cast<int>(i) == standing) continue;
            const BotBox b = surfaceBox(i, step);
            if (shins.overlaps(b)) return -0.5f - 0.4f * lateness;
            if (shins.bottom < b.top && b.bottom < shins.top)
                margin = std::min(margin, std::max(b.left - shins.right, shins.left - b.right));
        }
    }
    return margin;
}

}  // namespace

float BotPlanner::evaluate(const BotView& view, const BotPlan& plan) const {
    return evaluateOn(view, prepare(view), plan);
}

BotVerdict BotPlanner::decide(const BotView& view) const {
    BotVerdict verdict;
    const Scene scene = prepare(view);
    const float stay = evaluateOn(view, scene, {});
    verdict.margin = stay;
    if (!view.canJump || stay >= comfortable) return verdict;

    verdict.searched = true;
    float best = stay;
    int bestFirst = -1;
    std::vector<BotPlan> plans;
    for (int k : firstTaps) {
        plans.push_back({{k}});
        if (view.jumpCount == 0)
            for (int gap : secondTapGaps) plans.push_back({{k, k + gap}});
    }
    for (const BotPlan& plan : plans) {
        const float score = evaluateOn(view, scene, plan) - tapCost * static_cast<float>(plan.taps.size()) +
                            waitBonus * static_cast<float>(plan.taps.front());
        if (score > best) {
            best = score;
            bestFirst = plan.taps.front();
        }
    }
    verdict.margin = best;
    verdict.firstTap = bestFirst;
    verdict.tapNow = bestFirst == 0;
    return verdict;
}

}  // namespace game::bot
