#pragma once
// The game's sounds are recipes in a data file (assets/sounds/*.json), made into
// clips by the synthesiser when the bank loads. Format (version 1):
//
//   { "version": 1,
//     "sounds": {
//       "jump": { "notes": [ { "wave": "square", "start": 0, "length": 0.15,
//                              "hz": [300, 720], "volume": 0.4,
//                              "attack": 0.005, "release": 0.05 } ] },
//       "music_forest": { "length": 8.0,
//                         "tracks": [ { "wave": "triangle", "volume": 0.25, "step": 0.25,
//                                       "notes": "C4 E4 G4 - A4 . G4 -" } ] } } }
//
// A track plays one note per step; "-" is a rest, "." holds the previous note one
// more step. Note names are C D E F G A B with an optional # or b and an octave.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

class SoundBank {
public:
    // Loads every sound of the file. Returns false (and logs the file and the
    // failing sound) when the file is unreadable or malformed; sounds read before
    // the fault stay in the bank.
    bool loadFile(const std::filesystem::path& file);
    bool loadText(const std::string& text, const std::string& sourceName);

    // A sound that is not in the bank yields nullptr, logged once per name.
    ClipPtr find(const std::string& name) const;
    std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, ClipPtr, std::less<>> clips_;
    mutable std::map<std::string, bool, std::less<>> reportedMissing_;
};

// "A4" → 440 Hz, "C#5", "Bb3"; nullopt for anything else.
std::optional<double> noteFrequency(const std::string& name);

}  // namespace platform::audio
