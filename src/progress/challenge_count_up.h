#pragma once
// The on-screen count-up of an awarded challenge bonus. The points themselves
// are stored at the award; this only shows them rising from 0 to the bonus.

#include "progress/challenge_panel_view.h"

namespace progress {

struct ChallengeCountUp {
    float startNumber = 0.0f;  // points counted so far
    int endNo = 0;             // the bonus being counted
    int countSpeed = 0;        // points per second
    bool startCounting = false;

    // From 0 towards `bonus` at `pointsPerSecond`.
    void start(int bonus, int pointsPerSecond);

    // One frame of `frameSeconds` scaled game time, only while counting: writes
    // "+ " and the rounded count into the view; once the rounded count passes
    // endNo it stops the sound, writes "+ " and endNo, stops counting and
    // starts Wait11 with its 1 second. Returns true on that last frame.
    bool advance(float frameSeconds, ChallengePanelView& view);
};

}  // namespace progress
