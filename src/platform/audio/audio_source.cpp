/*
 * Plays a source's clip through the AudioBackend service and moves that backend on once a frame.
 * The module owns the backend and provides it to the engine; a source looks it up on each use and
 * keeps only the id of its latest voice, so without a backend it stays silent.
 */
#include "platform/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace platform::audio {

AudioBackend* AudioSource::backend() const { return engine().service<AudioBackend>(); }

void AudioSource::play() {
    AudioBackend* out = backend();
    if (out == nullptr || !clip) return;
    // Stops the voice before its id is overwritten; a looping one could not be stopped by this
    // source afterwards.
    if (voice_ != kNoVoice) out->stop(voice_);
    voice_ = out->play(clip, loop, effectiveVolume());
}

void AudioSource::stop() {
    if (AudioBackend* out = backend(); out != nullptr && voice_ != kNoVoice) out->stop(voice_);
    voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const {
    const AudioBackend* out = backend();
    return out != nullptr && voice_ != kNoVoice && out->isPlaying(voice_);
}

void AudioSource::setMute(bool muted) {
    muted_ = muted;
    if (AudioBackend* out = backend(); out != nullptr && voice_ != kNoVoice) out->setVolume(voice_, effectiveVolume());
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::describe(nlohmann::json& out) const {
    out["sound"] = clip ? clip->name : "";
    out["playing"] = isPlaying();
    if (muted_) out["muted"] = true;
}

AudioModule::AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    engine_.provide<AudioBackend>(backend_.get());
}

AudioModule::~AudioModule() {
    // Another backend may have been provided since; only this module's own is withdrawn.
    if (engine_.service<AudioBackend>() == backend_.get()) engine_.provide<AudioBackend>(nullptr);
}

void AudioModule::endOfFrame(Engine& engine) { backend_->advance(engine.time().unscaledDeltaTime()); }

}  // namespace platform::audio
