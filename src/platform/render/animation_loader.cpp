/*
 * Turns the JSON text of an animation controller into a checked AnimationController, or into an
 * error message that names the file and the place. Parameters and states are read first, because
 * the entry state and the transitions refer to them by name and are stored as indices. The read
 * functions throw at the first problem, and parseAnimationController turns that into a result
 * without a controller, so a half-read one does not get out. Sprites are resolved during the read,
 * so a frame that cannot be loaded refuses the whole file.
 */
#include "platform/render/animation_loader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <stdexcept>

namespace platform::render {
namespace {

using nlohmann::json;

constexpr int formatVersion = 1;
// Bounds no real controller comes near; they keep a corrupt file from costing
// memory or time.
constexpr std::size_t maxTextBytes = 1024 * 1024;
constexpr std::size_t maxStates = 256;
constexpr std::size_t maxFramesPerState = 1024;
constexpr std::size_t maxScaleKeys = 1024;
constexpr std::size_t maxTransitions = 1024;
constexpr std::size_t maxParameters = 256;
constexpr std::size_t maxNameLength = 128;
constexpr float maxFrameRate = 1000.0f;
constexpr float maxTime = 3600.0f;

// Separates this reader's own messages, which already name the file, from the JSON library's,
// which need the name put in front.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The where text grows as the reader descends, giving messages such as "Animation/0: state 2: must
// be an object". Since this does not return, callers use a value right after its check.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw FileError(where.empty() ? what : where + ": " + what);
}

std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// The reference points into the parsed document, which parseAnimationController keeps alive for
// the whole read.
const json& member(const json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) fail(where, std::string("\"") + key + "\" is missing");
    return *found;
}

std::string readName(const json& value, const std::string& where, const char* what) {
    if (!value.is_string()) fail(where, std::string(what) + " must be a text");
    std::string text = value.get<std::string>();
    // The length counts bytes, so 100 letters of two UTF-8 bytes each are 200 and refused. The 128
    // is written out in the message, here and for parameter names, and has to change together with
    // maxNameLength.
    if (text.empty() || text.size() > maxNameLength) fail(where, std::string(what) + " must be 1 to 128 characters");
    return text;
}

float readNumber(const json& value, const std::string& where, const char* what, float low, float high,
                 bool lowIncluded) {
    if (!value.is_number()) fail(where, std::string(what) + " must be a number");
    // The range is checked in double, before narrowing: 1000.00001 would round to 1000 as a float
    // and pass a limit of 1000, but is refused here.
    const double number = value.get<double>();
    const bool aboveLow = lowIncluded ? number >= static_cast<double>(low) : number > static_cast<double>(low);
    if (!std::isfinite(number) || !aboveLow || number > static_cast<double>(high)) {
        fail(where, std::string(what) + " must be " + (lowIncluded ? "at least " : "more than ") +
                        std::to_string(low) + " and at most " + std::to_string(high));
    }
    return static_cast<float>(number);
}

bool readBool(const json& value, const std::string& where, const char* what) {
    if (!value.is_boolean()) fail(where, std::string(what) + " must be true or false");
    return value.get<bool>();
}

// A misspelt optional field would otherwise go unnoticed and leave its default in force, such as
// "Loop" for "loop" in a state meant to play once.
void checkKeys(const json& object, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (!allowed.contains(key)) fail(where, "unknown field " + inQuotes(key));
    }
}

std::vector<ScaleKey> readScaleKeys(const json& value, const std::string& where) {
    if (!value.is_array() || value.empty()) fail(where, "\"scale\" must be a list of keys");
    if (value.size() > maxScaleKeys) fail(where, "too many scale keys");
    std::vector<ScaleKey> keys;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = where + ": scale key " + std::to_string(i);
        const json& key = value[i];
        if (!key.is_object()) fail(at, "must be an object with \"time\" and \"scale\"");
        checkKeys(key, {"time", "scale"}, at);
        ScaleKey parsed;
        parsed.time = readNumber(member(key, "time", at), at, "\"time\"", 0.0f, maxTime, true);
        const json& scale = member(key, "scale", at);
        if (!scale.is_array() || scale.size() != 2) fail(at, "\"scale\" must be [x, y]");
        parsed.scale.x = readNumber(scale[0], at, "scale x", -1e6f, 1e6f, true);
        parsed.scale.y = readNumber(scale[1], at, "scale y", -1e6f, 1e6f, true);
        // scaleAt searches the keys by bisection and divides by the gap between neighbours, so
        // times must rise strictly. Keys at 0, 0.5 and 0.5 fail at key 2. The comparison uses the
        // narrowed floats, so two times that round to the same float are refused too.
        if (!keys.empty() && parsed.time <= keys.back().time) fail(at, "times must increase from key to key");
        keys.push_back(parsed);
    }
    return keys;
}

AnimationState readState(const json& value, std::size_t index, const SpriteResolver& sprites,
                         const std::string& file) {
    // Messages use the index until the name has been read, and the name from then on.
    std::string where = file + ": state " + std::to_string(index);
    if (!value.is_object()) fail(where, "must be an object");
    checkKeys(value, {"name", "frames", "frameRate", "loop", "speed", "scale"}, where);
    AnimationState state;
    state.name = readName(member(value, "name", where), where, "\"name\"");
    where = file + ": state " + inQuotes(state.name);

    if (const auto frames = value.find("frames"); frames != value.end()) {
        if (!frames->is_array()) fail(where, "\"frames\" must be a list of sprite paths");
        if (frames->size() > maxFramesPerState) fail(where, "too many frames");
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const std::string at = where + ": frame " + std::to_string(i);
            const json& path = (*frames)[i];
            if (!path.is_string() || path.get<std::string>().empty()) fail(at, "must be a sprite path");
            const std::string text = path.get<std::string>();
            // Without a resolver every frame counts as not loadable, so only states made of a
            // scale curve alone can be read that way.
            SpriteRef sprite = sprites ? sprites(text) : nullptr;
            if (!sprite) fail(at, "sprite " + inQuotes(text) + " cannot be loaded");
            state.frames.push_back(std::move(sprite));
            // Kept in step with frames: the same index in both lists means the same frame.
            state.framePaths.push_back(text);
        }
    }
    if (const auto rate = value.find("frameRate"); rate != value.end()) {
        // Zero is excluded because duration divides by the rate.
        state.frameRate = readNumber(*rate, where, "\"frameRate\"", 0.0f, maxFrameRate, false);
    } else if (state.frames.size() > 1) {
        fail(where, "\"frameRate\" is missing (the state has several frames)");
    }
    if (const auto loop = value.find("loop"); loop != value.end()) state.loop = readBool(*loop, where, "\"loop\"");
    if (const auto speed = value.find("speed"); speed != value.end()) {
        // Zero is allowed here, unlike for the frame rate.
        state.speed = readNumber(*speed, where, "\"speed\"", 0.0f, 100.0f, true);
    }
    if (const auto scale = value.find("scale"); scale != value.end()) state.scaleKeys = readScaleKeys(*scale, where);
    // An empty "frames" list counts as no frames, so it passes only together with a scale curve.
    if (state.frames.empty() && state.scaleKeys.empty()) fail(where, "has neither frames nor a scale curve");
    return state;
}

// Searches the states read so far, so it gives right answers only once all of them are in the
// controller.
std::size_t stateIndex(const AnimationController& controller, const json& value, const std::string& where,
                       const char* what) {
    const std::string name = readName(value, where, what);
    const std::optional<std::size_t> found = controller.findState(name);
    if (!found) fail(where, std::string(what) + " names no state: " + inQuotes(name));
    return *found;
}

AnimationTransition readTransition(const AnimationController& controller, const json& value, std::size_t index,
                                   const std::string& file) {
    const std::string where = file + ": transition " + std::to_string(index);
    if (!value.is_object()) fail(where, "must be an object");
    checkKeys(value, {"from", "to", "when", "atEnd"}, where);
    AnimationTransition transition;
    const json& from = member(value, "from", where);
    // Tested before the name lookup, so in "from" a star means any state even if a state bears
    // that name. In "to" it is looked up like other names.
    if (from.is_string() && from.get<std::string>() == "*") {
        transition.from = AnimationTransition::anyState;
    } else {
        transition.from = stateIndex(controller, from, where, "\"from\"");
    }
    transition.to = stateIndex(controller, member(value, "to", where), where, "\"to\"");
    if (const auto when = value.find("when"); when != value.end()) {
        if (!when->is_object()) fail(where, "\"when\" must map parameter names to true or false");
        for (const auto& [parameter, wanted] : when->items()) {
            const std::optional<std::size_t> found = controller.findParameter(parameter);
            if (!found) fail(where, "\"when\" names an undeclared parameter " + inQuotes(parameter));
            transition.conditions.push_back(
                AnimationCondition{*found, readBool(wanted, where, "a condition's value")});
        }
    }
    if (const auto atEnd = value.find("atEnd"); atEnd != value.end()) {
        transition.atEnd = readBool(*atEnd, where, "\"atEnd\"");
    }
    // An empty "when" object and "atEnd": false count as no condition, just as if the fields were
    // absent.
    if (transition.conditions.empty() && !transition.atEnd) {
        fail(where, "has no condition (\"when\" or \"atEnd\"): it would fire every frame");
    }
    return transition;
}

// The order of the sections matters: transitions look up both parameters and states, and the entry
// looks up a state. Where the fields stand in the file makes no difference.
AnimationController readController(std::string_view name, const json& root, const SpriteResolver& sprites) {
    const std::string file(name);
    if (!root.is_object()) fail(file, "the file must hold one JSON object");
    checkKeys(root, {"version", "parameters", "entry", "states", "transitions"}, file);
    const json& version = member(root, "version", file);
    // The version must be written as an integer; 1.0 and "1" are refused.
    if (!version.is_number_integer() || version.get<int>() != formatVersion) {
        fail(file, "\"version\" must be " + std::to_string(formatVersion));
    }
    AnimationController controller;
    controller.name = file;

    if (const auto parameters = root.find("parameters"); parameters != root.end()) {
        if (!parameters->is_object()) fail(file, "\"parameters\" must map names to default values");
        if (parameters->size() > maxParameters) fail(file, "too many parameters");
        // The JSON library keeps object members sorted by name, so parameter indices follow that
        // order and not the file's. With "isJump" written before "isDead", index 0 is "isDead".
        // Code should get an index from findParameter instead of counting lines in the file.
        for (const auto& [parameter, defaultValue] : parameters->items()) {
            const std::string where = file + ": parameter " + inQuotes(parameter);
            if (parameter.empty() || parameter.size() > maxNameLength) fail(where, "name must be 1 to 128 characters");
            controller.parameters.push_back(
                AnimationParameter{parameter, readBool(defaultValue, where, "its default")});
        }
    }

    const json& states = member(root, "states", file);
    if (!states.is_array() || states.empty()) fail(file, "\"states\" must be a list of at least one state");
    if (states.size() > maxStates) fail(file, "too many states");
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimationState state = readState(states[i], i, sprites, file);
        // Has to come before the push_back, or the state would find itself. Unique names keep the
        // lookups by name unambiguous.
        if (controller.findState(state.name)) fail(file, "two states are named " + inQuotes(state.name));
        controller.states.push_back(std::move(state));
    }

    // Without "entry" the index stays 0, the first state in the list.
    if (const auto entry = root.find("entry"); entry != root.end()) {
        controller.entryState = stateIndex(controller, *entry, file, "\"entry\"");
    }

    if (const auto transitions = root.find("transitions"); transitions != root.end()) {
        if (!transitions->is_array()) fail(file, "\"transitions\" must be a list");
        if (transitions->size() > maxTransitions) fail(file, "too many transitions");
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            // Transitions keep the order they have in the file.
            controller.transitions.push_back(readTransition(controller, (*transitions)[i], i, file));
        }
    }
    return controller;
}

}  // namespace

// Bad content comes back as an error text beside a null controller; on success the error is empty.
// The name serves as the controller's name and as the start of each message.
AnimationLoadResult parseAnimationController(std::string_view name, std::string_view text,
                                             const SpriteResolver& sprites) {
    const std::string file(name);
    // Checked before parsing, so an oversized text costs no parse at all.
    if (text.size() > maxTextBytes) return {nullptr, file + ": the file is too large"};
    try {
        const json root = json::parse(text);
        return {std::make_shared<const AnimationController>(readController(name, root, sprites)), {}};
    } catch (const json::parse_error& error) {
        return {nullptr, file + ": not valid JSON (" + error.what() + ")"};
    } catch (const FileError& error) {
        // No file name is added, because the where text given to fail already starts with it.
        return {nullptr, error.what()};
    } catch (const json::exception& error) {
        return {nullptr, file + ": " + error.what()};
    }
}

}  // namespace platform::render
