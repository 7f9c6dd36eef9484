#pragma once
// `HighscoreTable`: the main page's leaderboard panel. It sits on the panel
// (`highScoreBoard`) and fills it when it first becomes active and again on
// every refresh: up to 100 rows copied from the row template, each with the
// place, the best distance, the points, the name, the country and its flag,
// the first three places in gold, silver and bronze with their medal. A
// signed-in player also sees his rank, worded by the server.
//
// The panel's structure, found by name below the component's object (at any depth):
//   highscoreEntryContainer          the rows are its children (and the content of
//     highscoreEntryTemplate         the scrolling list); the template is its first
//                                    child, hidden, a row template (ui_template.h)
// and in every row: posText, scoreText, score2Text, nameText, countryText,
// countryImage, background, rankImage.
//
// What arrives from the server is shown as text, never interpreted: control
// and direction-override characters are dropped and a name too long for its
// cell is cut. A row whose distance or score is not a whole number ends the
// table there; the rows above it stay. Failures show nothing: the loading text
// stays until a row arrives, and the refresh control is the retry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"
#include "protocol/leaderboard.h"

namespace platform::scene_file {
class OperationTable;
}

namespace game::online {

class HighscoreTable final : public platform::Component {
public:
    // Found by name when the table is filled.
    platform::Ref<platform::GameObject> entryContainer;
    platform::Ref<platform::GameObject> entryTemplate;
    // The rows made from the last reply; its length is the next row's index.
    std::vector<platform::Ref<platform::GameObject>> highscoreEntryTransformList;
    // Rows received from the last reply, the skipped ones beyond 100 included.
    int myCounter = 0;
    platform::Ref<platform::GameObject> loadingtext;
    platform::Ref<platform::ui::Text> rankNo;
    platform::Ref<platform::GameObject> rankNotitle;
    // The row being built, its flag and its medal.
    platform::Ref<platform::GameObject> entryTransform;
    platform::render::SpriteRef spriteToChangeItTo;
    platform::render::SpriteRef rankSprite;

    // Rows one below the other, in canvas units.
    static constexpr float rowHeight = 50.0f;
    // Code points a name or a country keeps in its cell.
    static constexpr std::size_t nameCellLength = 22;
    static constexpr std::size_t countryCellLength = 26;

    void start() override;
    // Empties the counter, hides the template and asks for the table.
    void StartShowing();
    // Asks for the player's rank.
    void StartShowing2();
    // The refresh: the rank emptied, every row removed, the loading text shown,
    // then filled again as when the panel first showed.
    void deleteAllTransforms();
    // Builds one row from the template into `container` and appends it to
    // `list`; false, with nothing built, when its distance or score is not a
    // whole number.
    bool CreateHighscoreEntryTransform(const protocol::LeaderboardRow& row, platform::GameObject& container,
                                       std::vector<platform::Ref<platform::GameObject>>& list);

    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "HighscoreTable"; }

private:
    void fill();
    platform::Task tableTask();
    platform::Task rankTask();
    platform::render::SpriteRef placePicture(std::size_t place) const;

    platform::TaskHandle table_;
    platform::TaskHandle rank_;
};

// The place label of row index `index` (0 = first place): "1ST", "2ND", "3RD", then "4TH", "21TH", ...
std::string placeLabel(std::size_t index);

// A text from the server as a cell shows it: valid UTF-8 (broken bytes become
// U+FFFD), without control characters, line breaks or direction overrides and
// isolates, cut to `maxCodePoints` with an ellipsis.
std::string cellText(std::string_view received, std::size_t maxCodePoints);

// "HighscoreTable.StartShowing", ".StartShowing2", ".deleteAllTransforms". The panel closes
// through the page's own toggle (mainPageScript.showHighScores); the rows stay until the next refresh.
void registerHighscoreOperations(platform::scene_file::OperationTable& table);

}  // namespace game::online
