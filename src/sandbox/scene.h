#pragma once
// "sandbox": the engine's demo scene, kept for engine work. Everything the game
// is built from, on one screen:
//   - a crate (dynamic body) falling on a plank that slides to and fro (kinematic),
//     over a strip of static ground;
//   - a jewel (a trigger) that the crate collects: it goes with a sound, and a
//     new one appears in its place a few seconds later;
//   - a hill backdrop whose picture slides (material texture offset);
//   - a running fox (an animation controller);
//   - texts in Latin, Cyrillic, Arabic and Devanagari;
//   - a button counting its clicks with a click sound, a dropdown of flags
//     (Debian's iso-flags-svg), and a name field with a greeting that follows it.
//
//   runner --scene sandbox
//   runner --headless --scene sandbox --frames 90 --screenshot sandbox.png

#include <string_view>

namespace platform {
class Scene;
}

namespace sandbox {

void buildSandbox(platform::Scene& scene);

// The objects a script or a test drives, by name.
inline constexpr std::string_view crateName = "crate";
inline constexpr std::string_view groundName = "movingGround";
inline constexpr std::string_view pickupName = "jewel";
inline constexpr std::string_view pickupSoundName = "pickupSound";
inline constexpr std::string_view buttonName = "clickButton";
inline constexpr std::string_view counterName = "clickCounter";
inline constexpr std::string_view dropdownName = "flagDropdown";
inline constexpr std::string_view fieldName = "nameField";
inline constexpr std::string_view greetingName = "greeting";
inline constexpr std::string_view foxName = "fox";
inline constexpr std::string_view backdropName = "backdrop";

// The countries of the dropdown: ISO code and name, in order.
struct FlagChoice {
    std::string_view code;
    std::string_view name;
};
inline constexpr FlagChoice flagChoices[] = {
    {"gb", "United Kingdom"}, {"ru", "Russia"}, {"eg", "Egypt"},  {"in", "India"},
    {"de", "Germany"},        {"fr", "France"}, {"jp", "Japan"},  {"br", "Brazil"},
};

// The four greetings, one per script.
inline constexpr std::string_view latinText = "Hello, runner!";
inline constexpr std::string_view cyrillicText = "Привет, бегун!";
inline constexpr std::string_view arabicText = "مرحبا أيها العداء";
inline constexpr std::string_view devanagariText = "नमस्ते, धावक!";

}  // namespace sandbox
