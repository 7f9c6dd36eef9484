/*
 * Checks that a sound bank turns JSON descriptions into sample clips. One test loads the shipped
 * bank and measures its clips, while the others feed small texts to loadText or look up a name
 * that is absent. Failures are judged by the return value together with the captured log. Note
 * names are also tested directly, through noteFrequency.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/sound_bank.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

namespace platform::audio {
namespace {

std::filesystem::path shippedBank() { return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets/sounds/effects.json"; }

TEST(SoundBank, ShipsEverySoundTheGamePlays) {
    SoundBank bank;
    ASSERT_TRUE(bank.loadFile(shippedBank()));
    const char* needed[] = {"jump",    "nut",   "jewel",  "lose",   "dizzy",        "click",        "buttonAppear",
                            "counting", "stamp", "victory", "magnet", "super",        "tick",         "rhino",
                            "rhinoRun", "boat",  "bear",   "bat",    "eagle",        "monkey",       "music_main",
                            "music_forest", "music_beach", "music_cave", "music_pharaoh", "music_ice"};
    for (const char* name : needed) {
        const ClipPtr clip = bank.find(name);
        // This has to be an ASSERT, because the lines below read through the pointer.
        ASSERT_NE(clip, nullptr) << name;
        // Samples are compared by magnitude, so a trough of -5000 counts as louder than a peak of
        // 4000.
        const auto loudest = std::max_element(clip->samples.begin(), clip->samples.end(),
                                              [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest), 3000) << name << " is (nearly) silent";
        EXPECT_LT(clip->durationSeconds(), 10.0) << name;
    }
    // Music loops keep their full bar length so they loop in time.
    EXPECT_NEAR(bank.find("music_forest")->durationSeconds(), 6.4, 0.01);
}

TEST(SoundBank, RejectsMalformedFilesAndNamesTheFault) {
    const test_support::ExpectLoggedError expect("sound bank test.json");
    struct Case {
        const char* text;
        const char* expectedInLog;
    };
    // Each text carries one kind of fault: broken syntax, a wrong version, an unknown wave, the
    // note H9, a negative length, and a sound with neither notes nor tracks. The second string is
    // a fragment the log must contain for it.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"version": 2, "sounds": {}})", "expected"},
        {R"({"version": 1, "sounds": {"beep": {"notes": [{"wave": "organ", "length": 0.1, "hz": 440}]}}})",
         "unknown wave"},
        {R"({"version": 1, "sounds": {"beep": {"tracks": [{"step": 0.1, "notes": "C4 H9"}]}}})", "bad note name"},
        {R"({"version": 1, "sounds": {"beep": {"notes": [{"length": -1, "hz": 440}]}}})", "length"},
        {R"({"version": 1, "sounds": {"beep": {}}})", "makes no sound"},
    };
    // The errors are provoked on purpose, so they are kept off the console. The switch outlives
    // the test, hence the matching call at the end.
    log::setStderrEnabled(false);
    for (const Case& c : cases) {
        // A new capture and bank for each case keep one case's message from satisfying the next.
        log::Capture capture;
        SoundBank bank;
        EXPECT_FALSE(bank.loadText(c.text, "test.json")) << c.text;
        EXPECT_TRUE(capture.contains(c.expectedInLog)) << c.text;
        EXPECT_TRUE(capture.contains("test.json")) << c.text;
    }
    log::setStderrEnabled(true);
}

TEST(SoundBank, MissingSoundIsNullAndLoggedOnce) {
    log::setStderrEnabled(false);
    log::Capture capture;
    SoundBank bank;
    EXPECT_EQ(bank.find("nothing"), nullptr);
    EXPECT_EQ(bank.find("nothing"), nullptr);
    EXPECT_EQ(std::count_if(capture.lines().begin(), capture.lines().end(),
                            [](const std::string& l) { return l.find("nothing") != std::string::npos; }),
              1);
    log::setStderrEnabled(true);
}

TEST(SoundBank, TrackHoldsAndRestsShapeTheSound) {
    SoundBank bank;
    // Four steps of 0.5 s make 2 s: A4 sounds from 0 to 0.5, the dot holds it to 1.0, the dash
    // rests to 1.5, and A4 sounds again to 2.0. Attack and release are 0 so that no fade blurs the
    // edges between steps.
    ASSERT_TRUE(bank.loadText(
        R"({"version": 1, "sounds": {"t": {"tracks": [{"wave": "square", "step": 0.5, "release": 0, "attack": 0,
             "notes": "A4 . - A4"}]}}})",
        "inline"));
    const ClipPtr clip = bank.find("t");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->durationSeconds(), 2.0, 0.01);
    // The probes at 0.75, 1.25 and 1.75 s fall in the middle of a step. A square wave keeps its
    // magnitude through the cycle, so a single sample is enough.
    auto at = [&](double seconds) { return std::abs(clip->samples[static_cast<std::size_t>(seconds * kSampleRate)]); };
    EXPECT_GT(at(0.75), 1000);  // held through the second step
    EXPECT_EQ(at(1.25), 0);     // the rest
    EXPECT_GT(at(1.75), 1000);
}

TEST(NoteFrequency, ReadsNamesAndRefusesOthers) {
    EXPECT_NEAR(*noteFrequency("A4"), 440.0, 1e-9);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) is about 261.6256.
    EXPECT_NEAR(*noteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(*noteFrequency("C#4"), *noteFrequency("Db4"), 1e-9);
    EXPECT_NEAR(*noteFrequency("A5"), 880.0, 1e-9);
    // Refused in turn: empty text, a missing octave, a letter past G, a sharp without an octave, a
    // second digit, a lower-case letter, and an unknown accidental.
    for (const char* bad : {"", "A", "H4", "A#", "A44", "a4", "Ax4"}) EXPECT_FALSE(noteFrequency(bad)) << bad;
}

}  // namespace
}  // namespace platform::audio
