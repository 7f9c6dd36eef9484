#pragma once
// A tiny synthesiser for the game's sound effects and music loops: oscillators
// with pitch glides and envelopes, noise bursts, written into a float buffer and
// converted to a clip at the end.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

enum class Wave { sine, square, triangle, saw, noise };

struct Note {
    Wave wave = Wave::sine;
    double startSeconds = 0.0;
    double lengthSeconds = 0.1;
    double startHz = 440.0;
    double endHz = 440.0;     // the pitch glides linearly from startHz to endHz
    double volume = 0.5;      // 0..1 peak
    double attackSeconds = 0.005;
    double releaseSeconds = 0.05;
    double vibratoHz = 0.0;   // optional pitch wobble
    double vibratoDepth = 0.0;  // fraction of the pitch
};

class ClipBuilder {
public:
    explicit ClipBuilder(std::string name) : name_(std::move(name)) {}

    ClipBuilder& add(const Note& note);
    // Makes the clip at least this long (silence at the end), for loops.
    ClipBuilder& padTo(double seconds);
    // Normalises peaks above full scale and converts to 16-bit samples.
    AudioClip build() const;

private:
    std::string name_;
    std::vector<float> mix_;
    mutable unsigned noiseState_ = 0x1234567u;
};

// Frequency of a note given in semitones from A4 (440 Hz).
double semitone(int fromA4);

}  // namespace platform::audio
