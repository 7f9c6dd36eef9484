#pragma once
// A sound held in memory: mono 16-bit samples at a fixed rate. Every sound of the
// game is synthesised at start-up into one of these (no sound files ship).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

inline constexpr int kSampleRate = 44'100;

struct AudioClip {
    std::string name;
    std::vector<std::int16_t> samples;  // mono, kSampleRate per second

    double durationSeconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform::audio
