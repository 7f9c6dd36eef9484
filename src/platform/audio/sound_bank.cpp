/*
 * Turns JSON sound recipes into finished clips and hands them out by name. loadFile reads the text
 * and passes it to loadText, which checks the outer structure and then builds each sound through
 * makeClip, where single notes and step-based tracks are mixed by one ClipBuilder. The parsing
 * helpers report bad input by throwing, and loadText turns that into a log line and a false
 * result. All synthesis happens at load time, so find is only a lookup.
 */
#include "platform/audio/sound_bank.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace platform::audio {
namespace {

using nlohmann::json;

// Throws on an unknown name instead of falling back to a default, so a typing error in a recipe
// fails the load with the sound's name in the log.
Wave parseWave(const std::string& name) {
    if (name == "sine") return Wave::sine;
    if (name == "square") return Wave::square;
    if (name == "triangle") return Wave::triangle;
    if (name == "saw") return Wave::saw;
    if (name == "noise") return Wave::noise;
    throw std::runtime_error("unknown wave \"" + name + "\"");
}

Note parseNote(const json& j) {
    Note note;
    note.wave = parseWave(j.value("wave", std::string("sine")));
    note.startSeconds = j.value("start", 0.0);
    // "length" and "hz" are required: at() throws when they are missing, while value() supplies
    // defaults for the optional fields.
    note.lengthSeconds = j.at("length").get<double>();
    const json& hz = j.at("hz");
    // An array gives a glide: [300, 720] starts at 300 Hz and ends at 720 Hz. A single number, or
    // an array of one, holds the pitch steady; an empty array throws.
    if (hz.is_array()) {
        note.startHz = hz.at(0).get<double>();
        note.endHz = hz.size() > 1 ? hz.at(1).get<double>() : note.startHz;
    } else {
        note.startHz = note.endHz = hz.get<double>();
    }
    note.volume = j.value("volume", 0.5);
    note.attackSeconds = j.value("attack", 0.005);
    note.releaseSeconds = j.value("release", 0.05);
    note.vibratoHz = j.value("vibratoHz", 0.0);
    note.vibratoDepth = j.value("vibratoDepth", 0.0);
    // The upper limit also bounds the buffer that one note makes ClipBuilder allocate.
    if (note.lengthSeconds <= 0.0 || note.lengthSeconds > 60.0) throw std::runtime_error("note length out of range");
    return note;
}

// Turns a string of steps into notes. With step 0.25, "C4 . - E4" gives C4 from 0 to 0.5 s, a
// rest, then E4 from 0.75 to 1.0 s.
void addTrack(ClipBuilder& builder, const json& track) {
    Note base;
    base.wave = parseWave(track.value("wave", std::string("triangle")));
    base.volume = track.value("volume", 0.25);
    base.attackSeconds = track.value("attack", 0.01);
    base.releaseSeconds = track.value("release", 0.06);
    const double step = track.at("step").get<double>();
    const double offset = track.value("start", 0.0);
    if (step <= 0.0) throw std::runtime_error("track step must be positive");

    std::istringstream words(track.at("notes").get<std::string>());
    std::string word;
    // The note being extended. It reaches the builder only when a rest, a new note or the end of
    // the text fixes its length.
    std::optional<Note> held;
    int index = 0;
    auto flush = [&] {
        if (held) builder.add(*held);
        held.reset();
    };
    while (words >> word) {
        if (word == ".") {
            // With nothing held, at the start or after a rest, "." is one more silent step.
            if (held) held->lengthSeconds += step;
        } else if (word == "-") {
            flush();
        } else {
            flush();
            const auto hz = noteFrequency(word);
            if (!hz) throw std::runtime_error("bad note name \"" + word + "\"");
            Note note = base;
            // Computed from the step index rather than by adding up steps, so rounding errors do
            // not build up over a long track.
            note.startSeconds = offset + index * step;
            note.lengthSeconds = step;
            note.startHz = note.endHz = *hz;
            held = note;
        }
        // Rests and holds count as steps too, which keeps later notes on the beat.
        ++index;
    }
    // The last note has no following word to end it, so it is added here.
    flush();
}

AudioClip makeClip(const std::string& name, const json& recipe) {
    ClipBuilder builder(name);
    if (recipe.contains("notes"))
        for (const json& n : recipe.at("notes")) builder.add(parseNote(n));
    if (recipe.contains("tracks"))
        for (const json& t : recipe.at("tracks")) addTrack(builder, t);
    // Padding comes after all notes, and it only lengthens: a "length" shorter than the notes cuts
    // nothing off.
    if (recipe.contains("length")) builder.padTo(recipe.at("length").get<double>());
    AudioClip clip = builder.build();
    if (clip.samples.empty()) throw std::runtime_error("the recipe makes no sound");
    return clip;
}

}  // namespace

// Computes the MIDI number and measures it from A4, which is 69. For Bb3: B is 11, the flat makes
// it 10, 12 * 4 + 10 = 58, and 58 - 69 = -11 semitones, about 233.1 Hz.
std::optional<double> noteFrequency(const std::string& name) {
    static constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitoneFromC = kLetterSemitone[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitoneFromC;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitoneFromC;
        ++pos;
    }
    // Exactly one octave digit must remain. The size is tested first, so for "A#" the missing
    // digit is never read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return std::nullopt;
    const int octave = name[pos] - '0';
    // Octaves begin at C, and an accidental may cross that border: Cb4 gives 60 - 1 = 59, the same
    // as B3.
    const int midi = 12 * (octave + 1) + semitoneFromC;
    return semitone(midi - 69);
}

bool SoundBank::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("sound bank: cannot read " + file.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string());
}

bool SoundBank::loadText(const std::string& text, const std::string& sourceName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        log::error("sound bank " + sourceName + ": not valid JSON (" + e.what() + ")");
        return false;
    }
    // The order matters: value() throws on anything but an object, so is_object() has to come
    // first.
    if (!root.is_object() || root.value("version", 0) != 1 || !root.contains("sounds") ||
        !root.at("sounds").is_object()) {
        log::error("sound bank " + sourceName + ": expected {\"version\": 1, \"sounds\": {...}}");
        return false;
    }
    for (const auto& [name, recipe] : root.at("sounds").items()) {
        try {
            // A name already in the bank is replaced. Whoever holds the earlier ClipPtr keeps the
            // earlier clip.
            clips_[name] = std::make_shared<const AudioClip>(makeClip(name, recipe));
        } catch (const std::exception& e) {
            log::error("sound bank " + sourceName + ": sound \"" + name + "\": " + e.what());
            return false;
        }
    }
    return true;
}

ClipPtr SoundBank::find(const std::string& name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // The index operator adds a false entry for a new name, so the first miss is logged and later
    // ones are silent. The map is mutable because find is const.
    if (!reportedMissing_[name]) {
        reportedMissing_[name] = true;
        log::warning("sound bank: no sound named \"" + name + "\"");
    }
    return nullptr;
}

}  // namespace platform::audio
