#pragma once
// Where sounds go: SDL2_mixer in a window, a silent recorder headless. Voices are
// small ids; a stale id (its sound ended, its channel reused) is simply not playing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId play(const ClipPtr& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Called once a frame with the real (unscaled) frame time: sounds do not pause
    // with the game's time scale.
    virtual void advance(double realSeconds) { (void)realSeconds; }
};

// Headless: plays nothing, keeps a log of what was played and stopped, and treats a
// sound as playing until its length has elapsed (forever when looping).
class SilentBackend final : public AudioBackend {
public:
    struct Event {
        enum class Kind { play, stop, volume };
        Kind kind = Kind::play;
        std::string clip;
        float volume = 1.0f;
    };

    VoiceId play(const ClipPtr& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void advance(double realSeconds) override;

    const std::vector<Event>& events() const { return events_; }
    // Names of the clips playing now, for the console's dump.
    std::vector<std::string> playingClips() const;
    void clearEvents() { events_.clear(); }

private:
    struct Voice {
        VoiceId id = kNoVoice;
        ClipPtr clip;
        bool loop = false;
        double remaining = 0.0;
        float volume = 1.0f;
    };
    const Voice* findVoice(VoiceId id) const;

    std::vector<Voice> voices_;
    std::vector<Event> events_;
    VoiceId nextId_ = 1;
};

// Opens the default audio device through SDL2_mixer. Returns nullptr (logged) when
// no device can be opened; callers then fall back to the silent backend.
std::unique_ptr<AudioBackend> openMixerBackend();

}  // namespace platform::audio
