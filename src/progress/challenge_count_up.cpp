/*
 * Animates a bonus counting up frame by frame: start arms the count, and advance moves it on until
 * it ends and hands over to the view's Wait11 task.
 */
#include "progress/challenge_count_up.h"

#include "progress/challenge_table.h"

#include <cmath>
#include <string>

namespace progress {
namespace {

std::string countUpText(long long points) {
    std::string text{countUpPrefix};
    text += std::to_string(points);
    return text;
}

}  // namespace

void ChallengeCountUp::start(int bonus, int pointsPerSecond) {
    startNumber = 0.0f;
    endNo = bonus;
    countSpeed = pointsPerSecond;
    startCounting = true;
}

bool ChallengeCountUp::advance(float frameSeconds, ChallengePanelView& view) {
    if (!startCounting) return false;
    startNumber += frameSeconds * static_cast<float>(countSpeed);
    const long long shown = std::llround(startNumber);
    view.setCountUpText(countUpText(shown));
    // The count has to pass endNo, not just reach it: for 500, a frame that rounds to 506 ends it,
    // and the text then goes back to 500.
    if (shown <= endNo) return false;

    view.stopCountingSound();
    view.setCountUpText(countUpText(endNo));
    startCounting = false;
    view.startWait11(countUpRestSeconds);
    return true;
}

}  // namespace progress
