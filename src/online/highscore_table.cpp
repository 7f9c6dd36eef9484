#include "online/highscore_table.h"

#include <nlohmann/json.hpp>

#include "online/countries.h"
#include "online/public_calls.h"
#include "online/server_link.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/resources/resources.h"
#include "platform/scene_file/operation_table.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_template.h"
#include "progress/keys.h"
#include "protocol/form.h"
#include "protocol/utf8.h"

namespace game::online {
namespace {

using platform::GameObject;

// At most this many rows are built, whatever the server sends.
constexpr int builtRows = static_cast<int>(protocol::leaderboardRows);

// The colours of the first three places: gold, silver, bronze.
constexpr platform::Color placeColours[] = {
    {1.0f, 215.0f / 255.0f, 0.0f, 1.0f},
    {210.0f / 255.0f, 210.0f / 255.0f, 210.0f / 255.0f, 1.0f},
    {205.0f / 255.0f, 127.0f / 255.0f, 50.0f / 255.0f, 1.0f},
};
constexpr const char* placePictures[] = {"No1", "No2", "No3"};
constexpr std::size_t medalPlaces = 3;

// The rank text is one short line of the server's.
constexpr std::size_t rankCellLength = 40;

// Characters that would steer the layout rather than be read: controls, line
// and paragraph separators, direction marks, embeddings, overrides and
// isolates, and the byte-order mark.
bool steersLayout(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

platform::ui::Text* textOf(GameObject& row, std::string_view child) {
    platform::Transform* found = row.transform().find(child);
    return found != nullptr ? found->gameObject().getComponent<platform::ui::Text>() : nullptr;
}

platform::ui::Image* imageOf(GameObject& row, std::string_view child) {
    platform::Transform* found = row.transform().find(child);
    return found != nullptr ? found->gameObject().getComponent<platform::ui::Image>() : nullptr;
}

// The first object of that name below `from`, depth first (the list sits inside the panel's card).
platform::Transform* findBelow(const platform::Transform& from, std::string_view name) {
    for (platform::Transform* child : from.children()) {
        if (child->gameObject().name() == name) return child;
        if (platform::Transform* deeper = findBelow(*child, name)) return deeper;
    }
    return nullptr;
}

void setText(GameObject& row, std::string_view child, std::string text) {
    if (platform::ui::Text* shown = textOf(row, child)) shown->setText(std::move(text));
}

}  // namespace

std::string placeLabel(std::size_t index) {
    switch (index) {
        case 0: return "1ST";
        case 1: return "2ND";
        case 2: return "3RD";
        default: return std::to_string(index + 1) + "TH";
    }
}

std::string cellText(std::string_view received, std::size_t maxCodePoints) {
    std::vector<char32_t> kept;
    kept.reserve(std::min(received.size(), maxCodePoints + 1));
    for (const char32_t c : protocol::utf8::decode(received)) {
        if (steersLayout(c)) continue;
        if (kept.size() == maxCodePoints) {
            // Cut: the last character kept gives way to an ellipsis.
            if (!kept.empty()) kept.back() = U'\u2026';
            break;
        }
        kept.push_back(c);
    }
    return protocol::utf8::encode(kept);
}

void HighscoreTable::start() { fill(); }

void HighscoreTable::fill() {
    const auto* store = engine().service<platform::PrefsStore>();
    const bool signedIn = store != nullptr && store->getInt(progress::key::alreadyLogged) == 1;
    if (GameObject* title = rankNotitle.get()) title->setActive(signedIn);
    StartShowing();
    if (signedIn) StartShowing2();
}

void HighscoreTable::StartShowing() {
    myCounter = 0;
    platform::Transform* container = findBelow(transform(), "highscoreEntryContainer");
    platform::Transform* rowTemplate = container != nullptr ? container->find("highscoreEntryTemplate") : nullptr;
    if (container == nullptr || rowTemplate == nullptr) {
        platform::log::error("HighscoreTable on \"" + gameObject().name() +
                             "\": no highscoreEntryContainer/highscoreEntryTemplate below it");
        return;
    }
    entryContainer = container->gameObject();
    entryTemplate = rowTemplate->gameObject();
    entryTemplate->setActive(false);
    // One table request at a time: a refresh drops the reply of the one before.
    stopTask(table_);
    table_ = startTask(tableTask());
}

void HighscoreTable::StartShowing2() {
    stopTask(rank_);
    rank_ = startTask(rankTask());
}

void HighscoreTable::deleteAllTransforms() {
    if (platform::ui::Text* rank = rankNo.get()) rank->setText("");
    if (GameObject* container = entryContainer.get()) {
        // Every child but the first, the template; hidden at once, freed at the end of the frame.
        for (std::size_t i = container->transform().childCount(); i > 1; --i) {
            GameObject& row = container->transform().child(i - 1).gameObject();
            row.setActive(false);
            destroy(row);
        }
        if (auto* rect = container->getComponent<platform::ui::RectTransform>()) rect->sizeDelta.y = 0.0f;
    }
    highscoreEntryTransformList.clear();
    if (GameObject* loading = loadingtext.get()) loading->setActive(true);
    fill();
}

platform::Task HighscoreTable::tableTask() {
    ServerLink* link = engine().service<ServerLink>();
    if (link == nullptr) co_return;  // a rig without a server: the loading text stays
    LeaderboardReply reply;
    co_await fetchLeaderboard(*link, reply);
    if (reply.kind != ReplyKind::data) co_return;
    GameObject* container = entryContainer.get();
    if (container == nullptr) co_return;
    highscoreEntryTransformList.clear();
    for (const protocol::LeaderboardRow& row : reply.board.rows) {
        ++myCounter;
        if (GameObject* loading = loadingtext.get()) loading->setActive(false);
        if (myCounter > builtRows) continue;  // counted, not built
        if (!CreateHighscoreEntryTransform(row, *container, highscoreEntryTransformList)) co_return;
    }
}

bool HighscoreTable::CreateHighscoreEntryTransform(const protocol::LeaderboardRow& row, GameObject& container,
                                                   std::vector<platform::Ref<GameObject>>& list) {
    // Both numbers are read first, so a row that ends the table leaves no half-built copy behind.
    const std::optional<std::int32_t> distance = protocol::parseInteger(row.distance);
    const std::optional<std::int32_t> score = protocol::parseInteger(row.score);
    if (!distance || !score) return false;
    GameObject* rowTemplate = entryTemplate.get();
    if (rowTemplate == nullptr) return false;
    entryTransform = platform::ui::copyTemplate(*rowTemplate, container);
    GameObject* made = entryTransform.get();
    if (made == nullptr) return false;

    const std::size_t index = list.size();
    if (auto* rect = made->getComponent<platform::ui::RectTransform>())
        rect->anchoredPosition = {0.0f, -rowHeight * static_cast<float>(index)};
    made->setActive(true);
    setText(*made, "posText", placeLabel(index));
    setText(*made, "scoreText", std::to_string(*distance));
    setText(*made, "score2Text", std::to_string(*score));
    setText(*made, "nameText", cellText(row.name, nameCellLength));
    setText(*made, "countryText", cellText(row.country, countryCellLength));

    spriteToChangeItTo = flagPicture(row.country, engine().service<platform::render::SpriteLibrary>());
    if (platform::ui::Image* flag = imageOf(*made, "countryImage")) {
        flag->setEnabled(spriteToChangeItTo != nullptr);  // no flag: nothing drawn, not a blank box
        flag->setSprite(spriteToChangeItTo);
    }
    if (platform::Transform* stripe = made->transform().find("background"))
        stripe->gameObject().setActive(index % 2 == 0);

    platform::ui::Image* medal = imageOf(*made, "rankImage");
    if (index < medalPlaces) {
        for (const char* child : {"posText", "scoreText", "score2Text", "nameText", "countryText"})
            if (platform::ui::Text* text = textOf(*made, child)) text->setColor(placeColours[index]);
        rankSprite = placePicture(index);
        if (medal != nullptr) {
            medal->setSprite(rankSprite);
            medal->setColor(platform::Color::white());
        }
    } else if (medal != nullptr) {
        medal->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    list.push_back(entryTransform);
    // The list runs as long as its rows, so its scroll view knows how far it goes.
    if (auto* rect = container.getComponent<platform::ui::RectTransform>())
        rect->sizeDelta.y = rowHeight * static_cast<float>(list.size());
    return true;
}

platform::render::SpriteRef HighscoreTable::placePicture(std::size_t place) const {
    auto* sprites = engine().service<platform::render::SpriteLibrary>();
    const auto* resources = engine().service<platform::Resources>();
    if (sprites == nullptr || resources == nullptr || place >= medalPlaces) return nullptr;
    const std::optional<std::filesystem::path> file = resources->resolve(placePictures[place]);
    if (!file) return nullptr;
    const std::filesystem::path below = file->lexically_normal().lexically_relative(sprites->root().lexically_normal());
    if (below.empty() || *below.begin() == "..") return nullptr;  // a medal lives among the sprites
    return sprites->get(below.generic_string());
}

platform::Task HighscoreTable::rankTask() {
    ServerLink* link = engine().service<ServerLink>();
    if (link == nullptr) co_return;
    RankReply reply;
    co_await fetchRank(*link, reply);
    // An HTTP failure is logged by the call and leaves the rank as it was.
    if (reply.kind == ReplyKind::httpFailure || reply.kind == ReplyKind::notDone) co_return;
    if (GameObject* title = rankNotitle.get()) title->setActive(true);
    if (platform::ui::Text* rank = rankNo.get()) rank->setText(cellText(reply.rank, rankCellLength));
}

void HighscoreTable::describe(nlohmann::json& out) const {
    out["highscoreTable"] = {{"myCounter", myCounter}, {"rows", highscoreEntryTransformList.size()}};
}

void registerHighscoreOperations(platform::scene_file::OperationTable& table) {
    table.add("HighscoreTable", "StartShowing", &HighscoreTable::StartShowing);
    table.add("HighscoreTable", "StartShowing2", &HighscoreTable::StartShowing2);
    table.add("HighscoreTable", "deleteAllTransforms", &HighscoreTable::deleteAllTransforms);
}

}  // namespace game::online
