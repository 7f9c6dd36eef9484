/*
 * Plays a pattern on a shared LevelRig to learn whether some taps get the runner across. The bot
 * goes first, then check() replays tap plans of its own; both kinds of run end in run(), which
 * restarts the rig, steps it frame by frame and reports how it ended. The frame a failed plan
 * ended at steers the search: new taps go into the frames just before it. The runs share one rig,
 * so they must follow one another, and tap lists must be ascending because run() looks frames up
 * by binary search.
 */
#include "level_check/pattern_checker.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "run/move_sc.h"
#include "bot/bot.h"
#include "world/speed/speed_table.h"

namespace game::level_check {

using game::bot::Bot;
using game::levels::patternLength;
namespace {

// A second alive once the pattern's end has passed the runner.
constexpr int framesAfterTheEnd = 60;
constexpr int searchWindow = 72;   // frames before a failure a new tap may go
// With a failure at frame 200 the new tap is tried at 199, 196 and so on down to 130: at most 24
// places per plan.
constexpr int searchStep = 3;

std::string metres(float m) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << m << " m";
    return out.str();
}

}  // namespace

// Without std::fixed the precision counts significant digits, so 9.5 prints as "9.5" and 12.34 as
// "12.3".
std::string SpeedBand::name() const {
    std::ostringstream out;
    out.precision(3);
    out << distance << " m" << (slowDown ? " with slow-down" : "") << " (" << speed << " m/s)";
    return out.str();
}

std::vector<SpeedBand> speedBands() {
    std::vector<SpeedBand> bands;
    for (const bool slow : {false, true}) {
        // Starts below zero and afresh for each pass, so that distance 0 opens a band both with
        // and without the slow-down.
        float previous = -1.0f;
        for (int d = 0; d <= 1500; ++d) {
            const float speed = speed::bandSpeed(d, slow);
            if (speed != previous) bands.push_back({d, slow, speed});
            previous = speed;
        }
    }
    return bands;
}

CrossingRun PatternChecker::runWithTaps(const LoadedPattern& pattern, const SpeedBand& band, const std::vector<int>& taps) {
    return run(pattern, band, &taps);
}

CrossingRun PatternChecker::runWithBot(const LoadedPattern& pattern, const SpeedBand& band) {
    return run(pattern, band, nullptr);
}

// Each turn looks at the state the last frame left, then taps, then steps. A death seen at frame
// 90 therefore means that no tap of frame 90 was made.
CrossingRun PatternChecker::run(const LoadedPattern& pattern, const SpeedBand& band, const std::vector<int>* taps) {
    CrossingRun result;
    // The distance just inside the band, so that rounding keeps it there.
    rig_.startPattern(pattern, static_cast<float>(band.distance) + 0.5f, band.slowDown);
    Bot bot;
    // A spec without a length counts as 0 m, which leaves a limit of 40 / 4 = 10 s, or 600 frames.
    const float length = patternLength(*pattern.spec).value_or(0.0f);
    // Long enough for the slowest crossing with some pushing back on the way.
    const auto limit = static_cast<int>(std::ceil((length + 40.0f) / 4.0f / static_cast<float>(LevelRig::frameSeconds)));
    int passedAt = -1;
    for (int frame = 0; frame < limit; ++frame) {
        game::move_sc* runner = rig_.runner();
        platform::GameObject* body = rig_.runnerObject();
        if (runner == nullptr || body == nullptr) {
            result.failure = "the runner is gone";
            return result;
        }
        const float runnerX = body->transform().position().x;
        const std::optional<float> endX = rig_.patternEndX();
        if (runner->alreadyDead2) {
            result.died = true;
            result.endFrame = static_cast<std::uint64_t>(frame);
            // The copy's start is its end less its length: end at 100, length 40 and the runner at
            // 72.5 give 12.5 m.
            const float into = endX ? runnerX - (*endX - length) : length;
            result.failure = (runner->diedFromDeath == 1 ? "fell " : "was hit ") + metres(into) + " into the pattern";
            return result;
        }
        // A destroyed copy counts as passed too. The death test above still runs during the wait,
        // so a fall after the end fails the run.
        if (passedAt < 0 && (!endX || *endX < runnerX - 1.0f)) passedAt = frame;
        if (passedAt >= 0 && frame - passedAt >= framesAfterTheEnd) {
            result.crossed = true;
            result.endFrame = static_cast<std::uint64_t>(frame);
            return result;
        }
        bool tap = false;
        if (taps == nullptr) {
            tap = bot.play(rig_.engine());
        } else if (std::binary_search(taps->begin(), taps->end(), frame)) {
            runner->Njump();
            tap = true;
        }
        if (tap) result.taps.push_back(frame);
        rig_.frame();
    }
    result.endFrame = static_cast<std::uint64_t>(limit);
    result.failure = "still on the pattern after " + std::to_string(limit) + " frames";
    return result;
}

CrossingVerdict PatternChecker::check(const LoadedPattern& pattern, const SpeedBand& band, int budget) {
    CrossingVerdict verdict;
    const CrossingRun byBot = runWithBot(pattern, band);
    verdict.runs = 1;
    if (byBot.crossed) {
        verdict.crossed = true;
        verdict.by = "bot";
        verdict.taps = byBot.taps;
        return verdict;
    }
    verdict.failure = byBot.failure;

    // Best first: the plan that lasted longest is grown first.
    struct Candidate {
        // The frame at which the parent plan failed, not a result of this plan, which has not been
        // run yet.
        std::uint64_t lasted;
        std::vector<int> taps;
        bool operator<(const Candidate& o) const { return lasted < o.lasted; }
    };
    std::priority_queue<Candidate> frontier;
    std::set<std::vector<int>> tried;
    std::uint64_t longest = byBot.endFrame;
    // Queues children of a failed plan. For taps {50, 120} failing at 150 the first base gives
    // {50, 120, 149} down to {50, 120, 122}, the second {50, 149} down to {50, 80}.
    auto grow = [&](const std::vector<int>& taps, std::uint64_t failedAt) {
        const int failure = static_cast<int>(failedAt);
        std::vector<std::vector<int>> bases = {taps};
        if (!taps.empty()) bases.push_back(std::vector<int>(taps.begin(), taps.end() - 1));
        for (const std::vector<int>& base : bases) {
            const int after = base.empty() ? -1 : base.back();
            // Staying above the base's last tap keeps the child ascending, as run() needs.
            for (int at = failure - 1; at > after && at >= failure - searchWindow; at -= searchStep) {
                std::vector<int> child = base;
                child.push_back(at);
                if (tried.insert(child).second) frontier.push({failedAt, child});
            }
        }
    };
    // The bot's taps up to its failure are the first plan; so is no tap at all.
    tried.insert(byBot.taps);
    grow(byBot.taps, byBot.endFrame);
    // Ranked 0, it waits behind the plans grown from the bot's run. If the bot never tapped, this
    // plan is already in the set and is not run again.
    if (tried.insert(std::vector<int>{}).second) frontier.push({0, {}});

    while (!frontier.empty() && verdict.runs < budget) {
        const Candidate next = frontier.top();
        frontier.pop();
        const CrossingRun attempt = runWithTaps(pattern, band, next.taps);
        ++verdict.runs;
        if (attempt.crossed) {
            verdict.crossed = true;
            verdict.by = "search";
            verdict.taps = next.taps;
            verdict.failure.clear();
            return verdict;
        }
        // Only a strictly longer run replaces the reported failure; on a tie the earlier one
        // stays.
        if (attempt.endFrame > longest) {
            longest = attempt.endFrame;
            verdict.failure = attempt.failure;
        }
        // Taps after the failure never happened: keep those that did.
        std::vector<int> happened;
        for (int t : next.taps)
            if (static_cast<std::uint64_t>(t) < attempt.endFrame) happened.push_back(t);
        grow(happened, attempt.endFrame);
    }
    return verdict;
}

}  // namespace game::level_check
