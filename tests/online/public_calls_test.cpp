// The news line, suggestions, the leaderboard and the rank against the real server.

#include <gtest/gtest.h>

#include "online/public_calls.h"
#include "online/write_back.h"
#include "online_test_support.h"

namespace onlinetest {
namespace {

using game::online::NewsReply;
using game::online::ReplyKind;
using protocol::NewsRead;
using Names = std::vector<std::string>;

// The expectation covers only the end of the task. An HTTP failure does not trip it and is left
// for the caller to find in the reply's kind.
NewsReply news(Device& device, const std::string& appVersion) {
    NewsReply reply;
    EXPECT_TRUE(device.run(game::online::fetchNews(device.link(), appVersion, reply)));
    return reply;
}

using PublicCalls = OnlineTest;

// Walks through three server states: no news, news for 2.0.1, and news cleared. With no news the
// reply is still data, with an empty body.
TEST_P(PublicCalls, NewsIsOnOnlyForAnotherVersion) {
    const auto device = newDevice();
    NewsReply none = news(*device, "0.1.0");
    EXPECT_EQ(none.kind, ReplyKind::data);
    EXPECT_EQ(none.response.body, "");
    EXPECT_EQ(none.news.outcome, NewsRead::Outcome::noNews);

    ASSERT_EQ(server->admin({"news", "set", "2.0.1"}).exitCode, 0);
    const NewsReply update = news(*device, "0.1.0");
    // The body is cut at the dash: "new update-2.0.1" gives the line "new update" and the version
    // 2.0.1, which is compared with the device's own. 0.1.0 differs and sees the line, 2.0.1 does
    // not.
    EXPECT_EQ(update.response.body, "new update-2.0.1");
    EXPECT_EQ(update.news.outcome, NewsRead::Outcome::news);
    EXPECT_EQ(update.news.line, "new update");
    EXPECT_EQ(news(*device, "2.0.1").news.outcome, NewsRead::Outcome::noNews);

    ASSERT_EQ(server->admin({"news", "clear"}).exitCode, 0);
    EXPECT_EQ(news(*device, "0.1.0").news.outcome, NewsRead::Outcome::noNews);
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(PublicCalls, ANewsFailureLogsTheErrorBanner) {
    const auto device = newDevice();
    proxy->refuse("newsdb.php", 1, 500);
    const NewsReply failed = news(*device, "0.1.0");
    EXPECT_EQ(failed.kind, ReplyKind::httpFailure);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "---------------- ERROR ----------------");
    // A reply without "-" changes nothing.
    proxy->rewriteReplies("newsdb.php", [](std::string) { return std::string("maintenance"); });
    // Text without a dash counts as failed, unlike the empty body, which means there is no news.
    EXPECT_EQ(news(*device, "0.1.0").news.outcome, NewsRead::Outcome::failed);
}

// Who a suggestion comes from: the account, "guest", or nobody named.
TEST_P(PublicCalls, SuggestionsCarryTheNameByTheRule) {
    struct Case {
        int asGuest;
        const char* userNamePref;
        Names fields;
        const char* storedName;  // as the operator lists it ("null": none)
    };
    // The third case is a guest with a name still stored: no name field is sent at all, and the
    // server lists null rather than "guest".
    const std::vector<Case> cases = {
        {0, "runner1", {"name", "suggestionTxt"}, "\"runner1\""},
        {1, "", {"name", "suggestionTxt"}, "\"guest\""},
        {1, "runner1", {"suggestionTxt"}, "null"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto device = newDevice();
        device->store().setInt("asGuest", c.asGuest);
        device->store().setString("userNamePref", c.userNamePref);
        // The proxy and log outlive each case, so they are emptied here for requests()[0] and the
        // log check to belong to this case alone.
        proxy->clear();
        log.clear();
        bool sent = false;
        // The number makes each text unique, so the search in the operator's list cannot match a
        // suggestion from an earlier case.
        const std::string text = "more worlds please " + std::to_string(++n);
        ASSERT_TRUE(device->run(game::online::sendSuggestion(device->link(), text, sent)));
        EXPECT_TRUE(sent);
        EXPECT_EQ(log.lines(), Names{"done write"});
        ASSERT_EQ(proxy->requests().size(), 1u);
        EXPECT_EQ(fieldNames(proxy->requests()[0].body), c.fields) << c.asGuest << " " << c.userNamePref;
        const std::string listed = server->admin({"suggestions", "list"}).output;
        // Matches raw JSON text, so it relies on name standing directly before text with no
        // spaces. storedName brings its own quotes, which lets a bare null be matched too.
        EXPECT_NE(listed.find("\"name\":" + std::string(c.storedName) + ",\"text\":\"" + text + "\""),
                  std::string::npos)
            << listed;
    }
    proxy->refuse("usersuggestiondb.php", 1, 500);
    const auto device = newDevice();
    // Starts as true, so the false below proves that the task itself reported the failure.
    bool sent = true;
    log.clear();
    ASSERT_TRUE(device->run(game::online::sendSuggestion(device->link(), "x", sent)));
    EXPECT_FALSE(sent);
    EXPECT_EQ(log.lines(), Names{"didnt write"});
}

// Distance decides the place, not score: farrunner has 300 and 10, nearrunner 100 and 999, and
// farrunner comes first.
TEST_P(PublicCalls, LeaderboardRowsComeInPlaceOrderAndTheRankAsText) {
    const auto far = signedInDevice("farrunner");
    far->store().setInt("bestdistanceCounter1", 300);
    far->store().setInt("Score1", 10);
    const auto near = signedInDevice("nearrunner");
    near->store().setInt("bestdistanceCounter1", 100);
    near->store().setInt("Score1", 999);
    // The values set above exist only on the devices until each has written back, so both must
    // succeed before the board is read.
    for (Device* device : {far.get(), near.get()}) {
        bool ok = false;
        ASSERT_TRUE(device->run(game::online::writeBack(device->link(), protocol::WriteBackOrder::endOfRun, &ok)));
        ASSERT_TRUE(ok);
    }
    game::online::LeaderboardReply board;
    ASSERT_TRUE(near->run(game::online::fetchLeaderboard(near->link(), board)));
    EXPECT_EQ(board.kind, ReplyKind::data);
    EXPECT_TRUE(board.board.complete);
    ASSERT_EQ(board.board.rows.size(), 2u);
    // Row values are text, numbers included. The country is the default that createFromDevice
    // used.
    EXPECT_EQ(board.board.rows[0], (protocol::LeaderboardRow{"farrunner", "300", "10", "Germany"}));
    EXPECT_EQ(board.board.rows[1].name, "nearrunner");

    game::online::RankReply rank;
    ASSERT_TRUE(near->run(game::online::fetchRank(near->link(), rank)));
    EXPECT_EQ(rank.kind, ReplyKind::data);
    EXPECT_EQ(rank.rank, "2");

    // A board that cannot be read shows no rows and says so in the log.
    proxy->rewriteReplies("userfetchdb.php", [](std::string) { return std::string("{}"); });
    // Drops what earlier calls logged, so a line found below comes from the unreadable board.
    log.clear();
    game::online::LeaderboardReply broken;
    ASSERT_TRUE(near->run(game::online::fetchLeaderboard(near->link(), broken)));
    EXPECT_FALSE(broken.board.complete);
    EXPECT_TRUE(broken.board.rows.empty());
    EXPECT_FALSE(log.lines().empty());
}

// Runs every test above once for each backend, each with its own fixture and database.
INSTANTIATE_TEST_SUITE_P(Backends, PublicCalls, ::testing::ValuesIn(backends), backendName);

}  // namespace
}  // namespace onlinetest
