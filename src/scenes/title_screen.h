#pragma once
// The title screen: the game's name, a big Play button for the forest run, one
// button per world and the four runners to choose from, over the forest.
//
// INTERIM: this screen stands in for the hub ("start", build index 1) until the
// real one is built; the main page has its own scene (main_page_scene.h). It offers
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
#include "progress/runner_table.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes {

// The objects a script or a test clicks: the worlds' and runners' buttons are
// named in the world and runner tables (progress/world_table.h,
// progress/runner_table.h): "mainJungleButton", ..., "squirrelButton", ...,
// with the glow behind the chosen runner "squirrelChosen", ...
inline constexpr std::string_view playButtonName = "playButton";

// The screen's own words, text identifiers of assets/i18n/en.txt; the worlds'
// and runners' names are the tables' (WorldEntry::titleText, RunnerEntry::titleText).
namespace title_text {
inline constexpr std::string_view gameName = "titleGameName";
inline constexpr std::string_view play = "titlePlay";
}  // namespace title_text

// The screen's logic, on "Main Camera". The builder fills the references.
class TitleScreen final : public platform::Component {
public:
    // The main page runs the first start-up of the installation; the hub does not.
    explicit TitleScreen(bool runsFirstStartUp) : runsFirstStartUp_(runsFirstStartUp) {}

    // Per runner: the glow that marks it chosen and its name under it.
    std::array<platform::Ref<platform::GameObject>, progress::runners.size()> runnerMarks{};
    std::array<platform::Ref<platform::ui::Text>, progress::runners.size()> runnerNames{};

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

// The screen as the main page's stand-in was registered (it runs the first
// start-up; no scene uses it now), and as the hub's ("start").
void buildTitleScreen(platform::Scene& scene);
void buildInterimHub(platform::Scene& scene);

}  // namespace scenes
