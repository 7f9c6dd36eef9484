/*
 * Checks the SilentBackend on its own, with no engine around it. Time moves only through advance,
 * so the tests choose exactly when a voice runs out. Whatever happens to a voice is read back from
 * isPlaying, playingClips and the ordered event list.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_backend.h"

namespace platform::audio {
namespace {

ClipPtr clipLasting(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 100);
    return clip;
}

TEST(SilentBackend, SoundPlaysForItsLengthUnlessLooping) {
    SilentBackend backend;
    const VoiceId once = backend.play(clipLasting("once", 0.5), false, 1.0f);
    const VoiceId loop = backend.play(clipLasting("loop", 0.5), true, 1.0f);
    backend.advance(0.4);
    EXPECT_TRUE(backend.isPlaying(once));
    // The total is now 0.4 + 0.2 = 0.6 s, past the 0.5 s clip, so only the looping voice remains.
    backend.advance(0.2);
    EXPECT_FALSE(backend.isPlaying(once));
    EXPECT_TRUE(backend.isPlaying(loop));
    EXPECT_EQ(backend.playingClips(), std::vector<std::string>{"loop"});
}

TEST(SilentBackend, RecordsPlaysStopsAndVolumeChanges) {
    SilentBackend backend;
    const VoiceId v = backend.play(clipLasting("jump", 1.0), false, 0.8f);
    backend.setVolume(v, 0.0f);
    backend.stop(v);
    backend.stop(v);  // a second stop of a finished voice records nothing
    backend.stop(kNoVoice);
    // One play, one volume change and the first stop make three; stopping kNoVoice adds nothing
    // either.
    ASSERT_EQ(backend.events().size(), 3u);
    EXPECT_EQ(backend.events()[0].kind, SilentBackend::Event::Kind::play);
    EXPECT_EQ(backend.events()[1].kind, SilentBackend::Event::Kind::volume);
    EXPECT_EQ(backend.events()[1].volume, 0.0f);
    EXPECT_EQ(backend.events()[2].kind, SilentBackend::Event::Kind::stop);
    EXPECT_FALSE(backend.isPlaying(v));
    EXPECT_EQ(backend.play(nullptr, false, 1.0f), kNoVoice);
}

}  // namespace
}  // namespace platform::audio
