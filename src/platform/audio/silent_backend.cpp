/*
 * Keeps track of voices without producing sound, so code that plays audio behaves the same with no
 * device. play adds a voice with its clip's duration, advance counts that time down and drops
 * voices that have run out, and stop removes one early. Plays, stops and volume changes are also
 * appended to events_ as a log.
 */
#include <algorithm>

#include "platform/audio/audio_backend.h"

namespace platform::audio {

VoiceId SilentBackend::play(const ClipPtr& clip, bool loop, float volume) {
    if (!clip) return kNoVoice;
    Voice voice;
    voice.id = nextId_++;
    voice.clip = clip;
    voice.loop = loop;
    // Only advance lowers this, so a voice counts as playing until enough time has been passed in.
    voice.remaining = clip->durationSeconds();
    voice.volume = volume;
    voices_.push_back(voice);
    events_.push_back({Event::Kind::play, clip->name, volume});
    return voice.id;
}

void SilentBackend::stop(VoiceId id) {
    const auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    // Logged before the erase, because the entry reads the voice's clip and volume. An unknown or
    // finished id returned earlier and logs nothing.
    events_.push_back({Event::Kind::stop, it->clip->name, it->volume});
    voices_.erase(it);
}

void SilentBackend::setVolume(VoiceId id, float volume) {
    for (Voice& v : voices_) {
        if (v.id != id) continue;
        v.volume = volume;
        events_.push_back({Event::Kind::volume, v.clip->name, volume});
    }
}

// The pointer leads into voices_, so it must not be kept past a stop or advance that removes the
// voice.
const SilentBackend::Voice* SilentBackend::findVoice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool SilentBackend::isPlaying(VoiceId id) const { return findVoice(id) != nullptr; }

void SilentBackend::advance(double realSeconds) {
    for (Voice& v : voices_)
        if (!v.loop) v.remaining -= realSeconds;
    // With 0.5 s remaining, three advances of 0.2 s leave about -0.1 and the voice goes. Running
    // out this way adds no stop event.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0.0; });
}

std::vector<std::string> SilentBackend::playingClips() const {
    std::vector<std::string> names;
    for (const Voice& v : voices_) names.push_back(v.clip->name);
    return names;
}

}  // namespace platform::audio
