#pragma once
// A sound attached to an object: the game's `jumpSound`, `clickSound`, the music
// loop on a camera. Plays through the engine's AudioBackend service; without one
// (a unit test with no audio) every call is a quiet no-op.

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/engine_module.h"

namespace platform::audio {

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(ClipPtr clipToPlay, bool looping = false, bool playWhenCreated = false)
        : clip(std::move(clipToPlay)), loop(looping), playOnAwake(playWhenCreated) {}

    ClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;

    // From the start, cutting off a play still running on this source.
    void play();
    void stop();
    bool isPlaying() const;
    // A muted source keeps playing silently, so unmuting resumes in time (music).
    void setMute(bool muted);
    bool mute() const { return muted_; }

    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "AudioSource"; }

private:
    AudioBackend* backend() const;
    float effectiveVolume() const { return muted_ ? 0.0f : volume; }

    VoiceId voice_ = kNoVoice;
    bool muted_ = false;
};

// Owns the backend and advances it once a frame with the real frame time.
// Registers the backend as the engine's AudioBackend service.
class AudioModule final : public EngineModule {
public:
    AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;
    AudioBackend& backend() { return *backend_; }
    void endOfFrame(Engine& engine) override;

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace platform::audio
