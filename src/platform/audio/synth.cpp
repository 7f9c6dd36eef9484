/*
 * Renders notes into a float buffer and converts the sum to 16-bit samples. add computes each
 * sample of a note from an oscillator and an envelope and adds it to mix_, so notes may overlap
 * and come in any order. padTo extends the buffer with silence, and build scales it if it is too
 * loud and writes the clip. The noise state runs on from note to note, so noise depends on what
 * was added before it.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {
namespace {

// Gain rises over the attack and falls over the release. With length 0.15, attack 0.005 and
// release 0.05, it is 0.5 at t = 0.0025 and again at t = 0.125.
double envelope(double t, double length, double attack, double release) {
    if (t < 0.0 || t >= length) return 0.0;
    double gain = 1.0;
    if (attack > 0.0 && t < attack) gain = t / attack;
    const double untilEnd = length - t;
    // Taking the smaller gain covers notes so short that attack and release overlap.
    if (release > 0.0 && untilEnd < release) gain = std::min(gain, untilEnd / release);
    return gain;
}

double oscillator(Wave wave, double phase, unsigned& noiseState) {
    // Only the fraction of the phase matters: 3.25 is a quarter of the way through a cycle.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::sine: return std::sin(2.0 * std::numbers::pi * cycle);
        case Wave::square: return cycle < 0.5 ? 0.6 : -0.6;
        case Wave::triangle: return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
        case Wave::saw: return 0.7 * (2.0 * cycle - 1.0);
        case Wave::noise:
            // xorshift: deterministic, so every start-up makes the same sounds
            noiseState ^= noiseState << 13;
            noiseState ^= noiseState >> 17;
            noiseState ^= noiseState << 5;
            // Maps the 32-bit state to roughly -1 to 1.
            return static_cast<double>(noiseState) / 2147483648.0 - 1.0;
    }
    return 0.0;
}

}  // namespace

double semitone(int fromA4) { return 440.0 * std::pow(2.0, fromA4 / 12.0); }

ClipBuilder& ClipBuilder::add(const Note& note) {
    const auto first = static_cast<std::size_t>(std::max(0.0, note.startSeconds) * kSampleRate);
    const auto count = static_cast<std::size_t>(std::max(0.0, note.lengthSeconds) * kSampleRate);
    // The buffer only grows, so a note that ends earlier than existing ones keeps their samples.
    if (mix_.size() < first + count) mix_.resize(first + count, 0.0f);

    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = note.lengthSeconds > 0.0 ? t / note.lengthSeconds : 0.0;
        double hz = note.startHz + (note.endHz - note.startHz) * progress;
        if (note.vibratoHz > 0.0)
            hz *= 1.0 + note.vibratoDepth * std::sin(2.0 * std::numbers::pi * note.vibratoHz * t);
        // Phase is summed sample by sample because the pitch may change during the note.
        // Multiplying the current pitch by t would give the wrong pitch during a glide or vibrato.
        phase += hz / kSampleRate;
        const double value = oscillator(note.wave, phase, noiseState_) * note.volume *
                             envelope(t, note.lengthSeconds, note.attackSeconds, note.releaseSeconds);
        mix_[first + i] += static_cast<float>(value);
    }
    return *this;
}

ClipBuilder& ClipBuilder::padTo(double seconds) {
    const auto wanted = static_cast<std::size_t>(seconds * kSampleRate);
    if (mix_.size() < wanted) mix_.resize(wanted, 0.0f);
    return *this;
}

AudioClip ClipBuilder::build() const {
    float peak = 0.0f;
    for (float v : mix_) peak = std::max(peak, std::abs(v));
    // One factor for the whole clip keeps the balance between notes: a peak of 1.9 gives 0.5.
    // Clips peaking at 0.95 or less are left as they are.
    const float scale = peak > 0.95f ? 0.95f / peak : 1.0f;

    AudioClip clip;
    clip.name = name_;
    clip.samples.reserve(mix_.size());
    // After scaling, the largest value is about 0.95 * 32767 = 31129, which fits in 16 bits.
    for (float v : mix_) clip.samples.push_back(static_cast<std::int16_t>(std::lround(v * scale * 32767.0f)));
    return clip;
}

}  // namespace platform::audio
