#pragma once
// The leaderboard panel (assets/scenes/main/leaderboard.json) built into a
// small scene of the runner's engine, headless, with the game's files, talking
// to a server address through the game's own HTTP client and server link.
// The scene "boardRig" holds a canvas with the panel (hidden, as the main page
// keeps it until its control shows it) and the creation panel's country
// dropdown, "countriesDropDown", filled by fillCountries; the canvas carries a
// mainPageScript, whose showHighScores toggle is the panel's close button.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly/runner_engine.h"
#include "online/highscore_table.h"
#include "online/server_link.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/net/net_module.h"
#include "platform/net/reachability.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"

namespace boardtest {

class BoardRig {
public:
    explicit BoardRig(const std::string& serverAddress,
                      std::optional<game::assembly::PictureSize> picture = std::nullopt);
    ~BoardRig();
    BoardRig(const BoardRig&) = delete;
    BoardRig& operator=(const BoardRig&) = delete;

    // Loads the rig's scene; the panel stays hidden.
    void load();
    // Shows the panel, which fills it the first time.
    void showBoard();
    void frames(int count);
    // Frames until no request is in flight and one more frame has run (bounded).
    bool settle();

    // An object of the scene by its name (the first made of that name).
    platform::GameObject& object(std::string_view name) const;
    platform::ui::Text& text(std::string_view name) const;
    bool shown(std::string_view name) const { return object(name).activeInHierarchy(); }
    game::online::HighscoreTable& table() const;
    platform::ui::Dropdown& countries() const;
    // The rows that show, in their order below the container (the template left out).
    std::vector<platform::GameObject*> rows() const;
    // A child's text of a row ("posText", ...).
    static std::string cell(const platform::GameObject& row, std::string_view child);

    game::assembly::RunnerEngine runner;
    platform::Engine& engine;
    platform::PrefsStore& store;

private:
    platform::net::HttpClient http_;
    platform::net::Reachability reachability_;
    game::online::ServerLink link_;
    platform::net::NetModule polling_;
};

}  // namespace boardtest
