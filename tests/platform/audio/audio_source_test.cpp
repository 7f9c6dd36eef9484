/*
 * Drives audio source components through a real engine whose audio module is given a
 * SilentBackend, so playback can be checked without a sound device. SetUp loads a scene with a
 * short sound that waits to be played and a looping one that starts by itself. The tests then act
 * on the components, run frames to let time pass, and read the outcome from the components or from
 * the backend's event list.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform::audio {
namespace {

using Kind = SilentBackend::Event::Kind;

ClipPtr clipOfSeconds(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // The cast drops any fraction of a sample, so 0.5 s gives half of kSampleRate samples.
    clip->samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 100);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<SilentBackend>();
        // The raw pointer is taken before ownership moves into the module, so it may be used only
        // while the engine keeps that module.
        silent = owned.get();
        engine.addModule(std::make_unique<AudioModule>(engine, std::move(owned)));
        engine.scenes().add("level", 0, [this](Scene& scene) {
            GameObject& player = scene.createObject("player");
            jump = Ref<AudioSource>(player.addComponent<AudioSource>(clipOfSeconds("jump", 0.5)));
            GameObject& camera = scene.createObject("Main Camera");
            music = Ref<AudioSource>(camera.addComponent<AudioSource>(clipOfSeconds("music", 4.0), true, true));
        });
        engine.scenes().add("other", 1, [](Scene&) {});
        engine.scenes().load("level");
        engine.runFrame();
    }

    Engine engine{{.headless = true}};
    SilentBackend* silent = nullptr;
    Ref<AudioSource> jump;
    Ref<AudioSource> music;
};

TEST_F(AudioSourceTest, PlaysFromTheStartAndEndsAfterItsLength) {
    EXPECT_TRUE(music->isPlaying());  // played when created
    jump->play();
    EXPECT_TRUE(jump->isPlaying());
    jump->play();  // a second play restarts: the first voice is stopped
    ASSERT_GE(silent->events().size(), 3u);
    // The restart appends a stop and then a play, which puts the stop second from the end.
    EXPECT_EQ(silent->events()[silent->events().size() - 2].kind, Kind::stop);
    for (int i = 0; i < 40; ++i) engine.runFrame();  // 0.67 s
    EXPECT_FALSE(jump->isPlaying());
    EXPECT_TRUE(music->isPlaying());  // looping
}

TEST_F(AudioSourceTest, SoundsKeepPlayingWhileTheGameIsPaused) {
    jump->play();
    // With game time standing still, 40 frames still carry the 0.5 s clip past its end, so
    // playback must follow unscaled time.
    engine.time().setTimeScale(0.0);
    for (int i = 0; i < 40; ++i) engine.runFrame();
    EXPECT_FALSE(jump->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    music->setMute(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(silent->events().back().kind, Kind::volume);
    // Muting shows up as a volume of 0 on the running voice, and unmuting sends 1 again.
    EXPECT_EQ(silent->events().back().volume, 0.0f);
    music->setMute(false);
    EXPECT_EQ(silent->events().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, SoundsStopWithTheirSceneAndWhenHidden) {
    jump->play();
    jump->gameObject().setActive(false);
    EXPECT_EQ(silent->events().back().kind, Kind::stop);
    EXPECT_EQ(silent->events().back().clip, "jump");

    // The running scene is replaced during the next frame, so the checks have to wait for it.
    engine.scenes().load("other");
    engine.runFrame();
    EXPECT_TRUE(silent->playingClips().empty());
    EXPECT_FALSE(music);  // the handle reads empty once its scene ended
}

}  // namespace
}  // namespace platform::audio
