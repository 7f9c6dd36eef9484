// The main page's leaderboard and country list through the real runner, against
// a real runner-server behind the recording proxy: the proxy sees what the game
// sends and can serve a crafted board (the real server never sends more than
// 100 rows, nor a broken one).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/countries.h"
#include "online/recording_proxy.h"
#include "protocol/leaderboard.h"
#include "run_scenarios/online_rig.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace {

using run_scenarios::Dump;
using run_scenarios::RunnerSession;
using run_scenarios::framesUntil;

constexpr const char* boardPath = "userfetchdb.php";
constexpr const char* rankPath = "userrankdb.php";

// A server over a fresh database, the proxy in front of it, a new device talking
// to the proxy. The server answers the board afresh each time (by default it
// keeps a board for a second), so an account shows on it as soon as it exists.
struct ProxiedGame {
    test_support::TestDatabase database{"sqlite"};
    test_support::ServerProcess server{database.address(), {"--leaderboard-cache-ms", "0"}};
    onlinetest::RecordingProxy proxy{server.port()};
    RunnerSession game{{"--server", proxy.baseAddress()}};

    int seen(const std::string& path) const {
        const std::vector<std::string> paths = proxy.paths();
        return static_cast<int>(std::count(paths.begin(), paths.end(), path));
    }
    // Frames until the proxy has answered `count` requests to `path`, then a few
    // more with pauses, so its reply reaches the game and is shown.
    Dump afterReplies(const std::string& path, int count) {
        framesUntil(game, [&](const Dump&) { return seen(path) >= count; });
        EXPECT_GE(seen(path), count) << path << " was not asked for:\n" << game.log();
        return framesUntil(game, [](const Dump&) { return false; }, 0.25);
    }
};

// A shown row as the dump lists it: its cells' texts and its flag.
struct ShownRow {
    std::string place, distance, points, name, country, flag;
};

// The shown rows in their order. A row's cells follow its place label in the
// dump (the template is hidden, so only the rows' cells are listed).
std::vector<ShownRow> shownRows(const Dump& d) {
    std::vector<ShownRow> rows;
    for (const nlohmann::json& o : d.raw()["objects"]) {
        const std::string name = o.value("name", "");
        if (name == "posText") rows.emplace_back();
        if (rows.empty()) continue;
        ShownRow& row = rows.back();
        if (name == "posText") row.place = o.value("text", "");
        if (name == "scoreText") row.distance = o.value("text", "");
        if (name == "score2Text") row.points = o.value("text", "");
        if (name == "nameText") row.name = o.value("text", "");
        if (name == "countryText") row.country = o.value("text", "");
        if (name == "countryImage" && o["sprite"].is_string()) row.flag = o["sprite"].get<std::string>();
    }
    return rows;
}

// 150 rows, more than the board builds; the first one's distance with leading zeros.
std::vector<protocol::LeaderboardRow> farRunners() {
    std::vector<protocol::LeaderboardRow> rows;
    for (int i = 0; i < 150; ++i)
        rows.push_back({"far" + std::to_string(i), i == 0 ? "000950" : std::to_string(900 - i), "5", "Chad"});
    return rows;
}

int boardCounter(const Dump& d) { return d.object("highScoreBoard")["highscoreTable"].value("myCounter", -1); }

int countryIndex(std::string_view name) {
    const auto& names = game::online::countryNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(Leaderboard, ServedBoardsFillTheTableAndEachRefreshRebuildsIt) {
    const std::vector<protocol::LeaderboardRow> crowd = farRunners();
    std::vector<protocol::LeaderboardRow> broken = {
        {"ann", "30", "7", "Wales"}, {"bob", "20", "6", "Côte d'Ivoire"}, {"cid", "10", "lots", "Chad"},
        {"dee", "5", "1", "Chad"}};
    struct Served {
        const char* what;
        std::vector<protocol::LeaderboardRow> rows;
        int counter;          // rows received
        std::size_t built;    // rows shown
        bool loading;         // the loading text still shows
    };
    const Served cases[] = {
        {"an empty board", {}, 0, 0, true},
        {"150 rows", crowd, 150, 100, false},
        {"a score that is no number in the third row", broken, 3, 2, false},
    };
    ProxiedGame g;
    g.game.command("load main");
    int fetches = 0;
    for (const Served& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = protocol::writeLeaderboard(c.rows);
        g.proxy.rewriteReplies(boardPath, [text](const std::string&) { return text; });
        // The first shows the board, which fills it; the others are its refresh button.
        g.game.click(fetches == 0 ? "showHighScores" : "deleteAllTransforms");
        const Dump d = g.afterReplies(boardPath, ++fetches);
        EXPECT_EQ(boardCounter(d), c.counter);
        const std::vector<ShownRow> rows = shownRows(d);
        EXPECT_EQ(rows.size(), c.built);
        EXPECT_EQ(d.shown("loadingtext"), c.loading);
        EXPECT_TRUE(d.shown("highscoreEntryContainer"));
        if (rows.size() != c.built || rows.empty()) continue;
        EXPECT_EQ(rows.front().place, "1ST");
        EXPECT_EQ(rows.front().name, c.rows.front().name);
        EXPECT_EQ(rows.back().name, c.rows[c.built - 1].name);
    }
}

TEST(Leaderboard, TheHundredthRowAndTheDistanceWithLeadingZerosShowAsPlayersReadThem) {
    ProxiedGame g;
    const std::vector<protocol::LeaderboardRow> crowd = farRunners();
    const std::string text = protocol::writeLeaderboard(crowd);
    g.proxy.rewriteReplies(boardPath, [text](const std::string&) { return text; });
    g.game.command("load main");
    g.game.click("showHighScores");
    const std::vector<ShownRow> rows = shownRows(g.afterReplies(boardPath, 1));
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0].distance, "950");
    EXPECT_EQ(rows[0].points, "5");
    EXPECT_EQ(rows[0].flag, "countries/Chad");
    EXPECT_EQ(rows[3].place, "4TH");
    EXPECT_EQ(rows[20].place, "21TH");
    EXPECT_EQ(rows[99].place, "100TH");
    EXPECT_EQ(rows[99].name, "far99");
}

// One device from its first start: the country list as it opens, the board as a
// guest (no rank), an account created from Côte d'Ivoire, then the board again
// with its flag and the player's rank, and the rank gone on logout.
TEST(Leaderboard, ACountryChosenAtCreationComesBackOnTheBoardWithItsFlagAndTheRank) {
    ProxiedGame g;
    RunnerSession& game = g.game;
    game.frames(2);
    game.click("showHighScores");
    Dump d = g.afterReplies(boardPath, 1);
    EXPECT_TRUE(d.shown("highScoreBoard"));
    EXPECT_FALSE(d.shown("ranknotitle"));
    EXPECT_EQ(d.text("rankno"), "");
    EXPECT_EQ(g.seen(rankPath), 0);
    game.click("closeBoard");

    game.click("backToMain");
    game.click("createNewUser");
    d = game.dump();
    EXPECT_FALSE(d.shown("highScoreBoard"));
    EXPECT_EQ(d.object("countriesDropDown")["dropdown"].value("text", ""), "Afghanistan");
    EXPECT_EQ(d.object("countriesDropDown")["dropdown"].value("value", -1), 0);
    EXPECT_EQ(d.text("countryCaption"), "Afghanistan");
    EXPECT_EQ(d.object("countryFlag").value("sprite", ""), "countries/Afghanistan");

    const std::string ivory = "Côte d'Ivoire";
    game.command("select countriesDropDown " + std::to_string(countryIndex(ivory)));
    game.command("type usernameTxt abidjan1");
    game.command("type userpassTxt secret12");
    game.command("type userpass2Txt secret12");
    d = game.dump();
    EXPECT_EQ(d.text("countryCaption"), ivory);
    EXPECT_EQ(d.object("countryFlag").value("sprite", ""), "countries/" + ivory);
    game.click("createButton");
    d = framesUntil(game, [](const Dump& now) { return now.scene() == "start"; });
    ASSERT_EQ(d.scene(), "start") << game.log();

    // Sent exactly, apostrophe and accent included, and kept so by the server.
    std::string sentCountry = "(no creation request)";
    for (const onlinetest::SeenRequest& request : g.proxy.requests())
        if (request.path == "userseditingdb.php") sentCountry = onlinetest::fieldValue(request.body, "country");
    EXPECT_EQ(sentCountry, ivory);
    const test_support::CommandResult exported = g.server.admin({"account", "export", "abidjan1"});
    const std::size_t start = exported.output.find('{');
    const nlohmann::json stored = start == std::string::npos
                                      ? nlohmann::json()
                                      : nlohmann::json::parse(exported.output.substr(start), nullptr, false);
    EXPECT_EQ(stored.is_object() ? stored.value("country", "") : "", ivory) << exported.output;

    game.command("load main");
    game.click("showHighScores");
    d = framesUntil(game, [](const Dump& now) { return boardCounter(now) == 1 && !now.text("rankno").empty(); });
    const std::vector<ShownRow> rows = shownRows(d);
    ASSERT_EQ(rows.size(), 1u) << "received " << boardCounter(d) << "\n" << game.log();
    EXPECT_EQ(rows[0].name, "abidjan1");
    EXPECT_EQ(rows[0].country, ivory);
    EXPECT_EQ(rows[0].flag, "countries/" + ivory);
    EXPECT_TRUE(d.shown("ranknotitle"));
    EXPECT_FALSE(d.text("rankno").empty());
    std::string askedFor;
    for (const onlinetest::SeenRequest& request : g.proxy.requests())
        if (request.path == rankPath) askedFor = onlinetest::fieldValue(request.body, "name");
    EXPECT_EQ(askedFor, "abidjan1");

    game.command("call mainPageScript.logout");
    d = game.dump();
    EXPECT_FALSE(d.shown("rankno"));
    EXPECT_FALSE(d.shown("ranknotitle"));
    EXPECT_TRUE(d.shown("loggedOut"));
    EXPECT_EQ(game.pref("alreadyLogged"), 0);
}

}  // namespace
