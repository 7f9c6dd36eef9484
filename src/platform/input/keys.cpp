/*
 * Collects key presses and releases as pending flags, which startFrame turns into answers that
 * stay fixed until the next frame. Both state() overloads accept an out-of-range key such as
 * Key::count without touching the array.
 */
#include "platform/input/keys.h"

namespace platform::input {
namespace {

// Must keep the order of enum Key, because fromName and name convert between index and key by a
// plain cast.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::count)> keyNames{
    "space", "back", "enter", "backspace", "delete", "left", "right", "home", "end", "tab"};

}  // namespace

const Keys::State& Keys::state(Key key) const {
    static const State none{};
    const auto index = static_cast<std::size_t>(key);
    return index < states_.size() ? states_[index] : none;
}

Keys::State& Keys::state(Key key) {
    static State discard{};
    const auto index = static_cast<std::size_t>(key);
    if (index >= states_.size()) {
        // Cleared on each use, so a press of an invalid key leaves nothing behind for the next
        // call.
        discard = State{};
        return discard;
    }
    return states_[index];
}

void Keys::press(Key key) {
    State& s = state(key);
    if (!s.down) s.pressedPending = true;  // key repeat is not a new press
    s.down = true;
}

void Keys::release(Key key) {
    State& s = state(key);
    if (s.down) s.releasedPending = true;
    s.down = false;
}

void Keys::startFrame() {
    for (State& s : states_) {
        s.downThisFrame = s.pressedPending;
        s.upThisFrame = s.releasedPending;
        // The pending press makes a key that went down and up between two frames count as held for
        // one frame.
        s.heldThisFrame = s.down || s.pressedPending;
        s.pressedPending = false;
        s.releasedPending = false;
    }
}

std::optional<Key> Keys::fromName(std::string_view name) {
    for (std::size_t i = 0; i < keyNames.size(); ++i) {
        if (keyNames[i] == name) return static_cast<Key>(i);
    }
    if (name == "escape") return Key::back;
    return std::nullopt;
}

std::string_view Keys::name(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < keyNames.size() ? keyNames[index] : std::string_view("unknown");
}

}  // namespace platform::input
