#pragma once
// The title screen: the game's name, a big Play button for the forest run, one
// button per world and the four runners to choose from, over the forest.
//
// INTERIM: this screen stands in for both the main page ("main", build index 0)
// and the hub ("start", build index 1) until the real ones are built. It offers
// no accounts, no shop and no locks: every world and runner can be played.
// What it leaves in the store is what the real screens leave there before a run
// ("selectedworld", "selectedCharacter", "justStarted", the "fromChallenge"
// keys), so the run scenes and the way back from their results already work.

#include <array>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes {

// The runners in the order of "selectedCharacter".
struct RunnerEntry {
    std::string_view folder;  // below assets/sprites/characters/
    std::string_view title;
};
inline constexpr std::array<RunnerEntry, 4> runnerChoices{{
    {"squirrel", "Squirrel"},
    {"chipmunk", "Chipmunk"},
    {"fox", "Fox"},
    {"raccoon", "Raccoon"},
}};

// The words on the world buttons, in the order of "selectedworld".
inline constexpr std::array<std::string_view, 5> worldTitles{"Forest", "Beach", "Cave", "Pharaoh", "Ice"};

inline constexpr std::string_view gameTitle = "Nut Runner";

// The objects a script or a test clicks.
inline constexpr std::string_view playButtonName = "playButton";
// "mainJungleButton", "beachButton", ... after the run scene the button loads.
std::string worldButtonName(int world);
// "squirrelButton", "chipmunkButton", ...
std::string runnerButtonName(int character);
// The glow behind the chosen runner: "squirrelChosen", ... (shown for one at most).
std::string runnerMarkName(int character);

// The screen's logic, on "Main Camera". The builder fills the references.
class TitleScreen final : public platform::Component {
public:
    // The main page runs the first start-up of the installation; the hub does not.
    explicit TitleScreen(bool runsFirstStartUp) : runsFirstStartUp_(runsFirstStartUp) {}

    // Per runner: the glow that marks it chosen and its name under it.
    std::array<platform::Ref<platform::GameObject>, runnerChoices.size()> runnerMarks{};
    std::array<platform::Ref<platform::ui::Text>, runnerChoices.size()> runnerNames{};

    void start() override;
    // Stores `world` under "selectedworld", marks the start of a run and loads
    // the world's run scene. An index outside 0..4 is refused with a logged error.
    void playWorld(int world);
    // Stores `character` under "selectedCharacter" and marks it. Outside 0..3: refused, logged.
    void chooseCharacter(int character);

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "TitleScreen"; }

private:
    void showChosenRunner();

    bool runsFirstStartUp_ = false;
    int chosen_ = -1;  // the marked runner, -1 while the stored one is none of the four
};

// The main page's stand-in ("main") and the hub's ("start").
void buildTitleScreen(platform::Scene& scene);
void buildInterimHub(platform::Scene& scene);

}  // namespace scenes
