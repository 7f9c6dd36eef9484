// SDL2_mixer output. Each clip becomes one Mix_Chunk that borrows the clip's
// samples, so the chunk is cached next to a reference that keeps the clip alive.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/log.h"

namespace platform::audio {
namespace {

// Sets both the size of SDL_mixer's channel pool and the length of owners_, so a channel number
// can index owners_ directly.
constexpr int kChannels = 32;

// SDL_mixer reuses channel numbers, so callers get ever-increasing voice ids instead, and owners_
// records which id last took each channel. Once a newer sound has taken a channel, the older id is
// no longer found, and a late stop or setVolume with it does nothing rather than hitting the newer
// sound.
class MixerBackend final : public AudioBackend {
public:
    MixerBackend() : owners_(kChannels, kNoVoice) { Mix_AllocateChannels(kChannels); }

    ~MixerBackend() override {
        // Playback has to end before the chunks are freed, and the chunks go before the device
        // closes. The clips themselves are released last, when chunks_ is destroyed after this
        // body.
        Mix_HaltChannel(-1);
        for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId play(const ClipPtr& clip, bool loop, float volume) override {
        if (!clip || clip->samples.empty()) return kNoVoice;
        Mix_Chunk* chunk = chunkFor(clip);
        if (chunk == nullptr) return kNoVoice;
        // Channel -1 asks for the first free one. A loop count of -1 repeats without end, and 0
        // plays once.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            log::warning(std::string("audio: no free channel for ") + clip->name);
            return kNoVoice;
        }
        const VoiceId id = nextId_++;
        // Replaces the id of a sound that ended by itself here; nothing clears that id earlier.
        owners_[static_cast<std::size_t>(channel)] = id;
        // Volume belongs to the channel and outlives the sound, so it is set for each play;
        // otherwise the previous sound's level would carry over.
        Mix_Volume(channel, toMixerVolume(volume));
        return id;
    }

    void stop(VoiceId voice) override {
        if (const int channel = channelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            owners_[static_cast<std::size_t>(channel)] = kNoVoice;
        }
    }

    void setVolume(VoiceId voice, float volume) override {
        if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, toMixerVolume(volume));
    }

    bool isPlaying(VoiceId voice) const override {
        const int channel = channelOf(voice);
        // A finished sound may still be listed in owners_, so the mixer has the last word.
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

private:
    struct CachedChunk {
        ClipPtr clip;
        Mix_Chunk* chunk = nullptr;
    };

    static int toMixerVolume(float volume) {
        // MIX_MAX_VOLUME is 128, so 0.5 gives 64, and 1.7 is clamped to 1 and gives 128.
        return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    }

    int channelOf(VoiceId voice) const {
        // kNoVoice also marks unused entries in owners_, so searching for it would return a
        // channel that has no voice.
        if (voice == kNoVoice) return -1;
        const auto it = std::find(owners_.begin(), owners_.end(), voice);
        return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
    }

    Mix_Chunk* chunkFor(const ClipPtr& clip) {
        // The address is a sound key because the cached ClipPtr keeps the clip alive: no other
        // clip can appear at the same address while the entry exists.
        if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
        // The samples are mono 16-bit; the device was opened mono 16-bit at the same rate.
        auto* bytes = const_cast<Uint8*>(reinterpret_cast<const Uint8*>(clip->samples.data()));
        // The length is in bytes, two per sample: 1000 samples give 2000.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
        if (chunk == nullptr) {
            log::error(std::string("audio: cannot prepare ") + clip->name + ": " + Mix_GetError());
            return nullptr;
        }
        chunks_[clip.get()] = {clip, chunk};
        return chunk;
    }

    std::vector<VoiceId> owners_;  // the voice on each channel
    std::map<const AudioClip*, CachedChunk> chunks_;
    VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error(std::string("audio: no audio subsystem: ") + SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts, so the raw clips always match the device.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        log::error(std::string("audio: cannot open the audio device: ") + Mix_GetError());
        // Undoes the successful init above. Once a MixerBackend exists, its destructor does this
        // instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerBackend>();
}

}  // namespace platform::audio
