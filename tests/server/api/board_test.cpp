// Leaderboard, rank, news and suggestions against the real server.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "protocol/endpoints.h"
#include "protocol/leaderboard.h"
#include "protocol/news.h"
#include "protocol/requests.h"
#include "server_test_support.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;
using server::storage::Field;

// One account as the test believes it to be: distance and score rank it, and id settles a tie.
struct Standing {
    std::string name;
    std::int32_t distance = 0;
    std::int32_t score = 0;
    std::int64_t id = 0;
};

// The leaderboard order by brute force: best distance, then points, then the
// earlier account.
std::vector<Standing> sorted(std::vector<Standing> all) {
    // Tuples compare key by key in rising order, so the two values where more is better are
    // negated. They are widened to 64 bits first, since the lowest 32-bit value has no positive
    // counterpart. Example: (400, 2, id 7) comes before (400, 1, id 3), because -2 is less than -1
    // and the id is never reached.
    std::sort(all.begin(), all.end(), [](const Standing& a, const Standing& b) {
        return std::tuple(-std::int64_t{a.distance}, -std::int64_t{a.score}, a.id) <
               std::tuple(-std::int64_t{b.distance}, -std::int64_t{b.score}, b.id);
    });
    return all;
}

// A rank is one more than the number of accounts ahead. The account itself is in the list but
// never counts, as its id is not less than its own. Ids differ, so no two accounts share a rank:
// with equal distance and score, ids 3 and 7 get ranks 1 and 2.
std::int64_t bruteRank(const std::vector<Standing>& all, const Standing& who) {
    std::int64_t ahead = 0;
    for (const Standing& other : all) {
        const bool before = other.distance != who.distance ? other.distance > who.distance
                            : other.score != who.score     ? other.score > who.score
                                                           : other.id < who.id;
        if (before) ++ahead;
    }
    return ahead + 1;
}

using Board = ServerTest;

TEST_P(Board, TopHundredOfHundredFiftyInOrderWithTheExtraComma) {
    std::vector<server::storage::NewAccount> seed;
    for (int i = 0; i < 150; ++i) {
        server::storage::NewAccount account;
        account.name = "player" + std::to_string(i);
        account.country = i % 3 ? "Germany" : "Brazil";
        // Nobody signs in to these accounts, so the text need not be a real hash.
        account.passwordHash = "unused";
        // Few distinct values, so ties on distance and on both keys are many.
        account.record[Field::distance] = (i * 37) % 9 * 100;
        // Distance takes nine values and score four, and the pairs repeat every 36 accounts. Each
        // pair is therefore held by four or five of the 150, which leaves many places to be
        // settled by id alone.
        account.record[Field::score] = (i * 11) % 4;
        account.createdAt = 1000 + i;
        seed.push_back(account);
    }
    ASSERT_EQ(storage().importAccounts(seed), 150u);
    std::vector<Standing> all;
    std::map<std::string, std::string> countryOf;
    for (const auto& account : seed) {
        countryOf[account.name] = account.country;
        // The storage gives out the ids, and they decide ties, so each account is read back before
        // the expected order is worked out.
        const auto stored = storage().findAccount(account.name);
        ASSERT_TRUE(stored);
        all.push_back({stored->name, stored->record[Field::distance], stored->record[Field::score], stored->id});
    }
    const std::vector<Standing> expected = sorted(all);

    const Reply reply = client->get(ep::leaderboard.path);
    ASSERT_EQ(reply.status, 200);
    ASSERT_GE(reply.body.size(), 4u);
    // The last row is followed by a comma too, which strict JSON does not allow. The reply must
    // keep that ending, and readLeaderboard() must read it. The size check above keeps the
    // subtraction from wrapping on a short body.
    EXPECT_EQ(reply.body.substr(reply.body.size() - 4), "},]}");
    const protocol::LeaderboardRead read = protocol::readLeaderboard(reply.body);
    ASSERT_TRUE(read.complete);
    // 150 accounts are stored, so exactly 100 rows shows that the list is cut and not merely short
    // of accounts.
    ASSERT_EQ(read.rows.size(), 100u);
    for (std::size_t i = 0; i < read.rows.size(); ++i) {
        EXPECT_EQ(read.rows[i].name, expected[i].name) << "place " << i + 1;
        // The rows hold their numbers as text, so the expected ones are turned into text as well.
        EXPECT_EQ(read.rows[i].distance, std::to_string(expected[i].distance));
        EXPECT_EQ(read.rows[i].score, std::to_string(expected[i].score));
        EXPECT_EQ(read.rows[i].country, countryOf.at(expected[i].name));
    }
}

TEST_P(Board, AnEmptyLeaderboardReadsAsNoRows) {
    const Reply reply = client->get(ep::leaderboard.path);
    ASSERT_EQ(reply.status, 200);
    const protocol::LeaderboardRead read = protocol::readLeaderboard(reply.body);
    // complete tells an empty board from a reply that broke off: both could have no rows, but only
    // the first is read to its end.
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(read.rows.empty());
}

TEST_P(Board, EveryRankMatchesABruteForceSortThroughRandomChanges) {
    // The fixed seed makes a failing run repeatable, so the step named in a failure can be reached
    // again.
    std::mt19937 random(20240611);
    std::vector<Standing> all;
    std::map<std::string, std::string> tokens;
    int created = 0;
    // created only grows, so the name of a deleted account is not used again. A new account starts
    // with 0 and 0 and goes into the list with the id the storage gave it.
    auto createOne = [&] {
        const std::string name = "racer" + std::to_string(created++);
        tokens[name] = createAccount(name);
        const auto stored = storage().findAccount(name);
        ASSERT_TRUE(stored);
        all.push_back({name, 0, 0, stored->id});
    };
    for (int i = 0; i < 30; ++i) createOne();

    // Asks the server for the rank of each account in the list and compares it with the count over
    // that list, so one change that shifts the others wrongly shows up too.
    auto checkEveryRank = [&](int step) {
        for (const Standing& who : all) {
            const Reply reply = client->post(ep::rank.path, protocol::nameOnlyForm(who.name));
            ASSERT_EQ(reply.status, 200);
            EXPECT_EQ(reply.body, std::to_string(bruteRank(all, who))) << who.name << " after step " << step;
        }
    };
    for (int step = 0; step < 150; ++step) {
        // One step in ten deletes and one in ten creates; the rest write. A delete drawn with five
        // or fewer accounts left becomes a write, so the list never runs empty and the picks below
        // have a valid range.
        const int action = std::uniform_int_distribution<int>(0, 9)(random);
        if (action == 0 && all.size() > 5) {
            const std::size_t victim = std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random);
            // The deletion goes straight to the storage, not through a request, and the ranks the
            // server gives must follow it all the same.
            ASSERT_TRUE(storage().deleteAccount(all[victim].name));
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(victim));
        } else if (action == 1) {
            createOne();
        } else {
            // A write-back, better or worse than before; values from a narrow
            // range so that ties happen.
            Standing& who = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
            // Five distances and four scores make only 20 pairs, so once more accounts than that
            // have been written, some must tie. The new values replace the old ones in the list
            // even when they are lower, and the server is held to the same.
            who.distance = std::uniform_int_distribution<std::int32_t>(0, 4)(random) * 50;
            who.score = std::uniform_int_distribution<std::int32_t>(0, 3)(random);
            Values values{{"distance", who.distance}, {"score", who.score}};
            const Reply reply = client->post(
                ep::writeBack.path,
                writeBackFields(protocol::WriteBackOrder::endOfRun, who.name, values, tokens[who.name]));
            ASSERT_EQ(reply.status, 200) << reply.body;
        }
        // Asking for all ranks costs one request per account, so it is done after every 30th step:
        // 29, 59, 89, 119 and 149.
        if (step % 30 == 29) checkEveryRank(step);
    }
    checkEveryRank(150);
    EXPECT_EQ(storage().checkIntegrity(), "");
}

TEST_P(Board, AnUnknownNameHasAnEmptyRank) {
    // The name is legal but unused, and that is an empty answer with 200, not an error and not a
    // number.
    const Reply reply = client->post(ep::rank.path, protocol::nameOnlyForm("nobody99"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
}

TEST_P(Board, NewsFollowsTheOperatorsVersion) {
    EXPECT_EQ(client->get(ep::news.path).body, "");
    storage().setNewsVersion("2.1.0");
    const Reply on = client->get(ep::news.path);
    EXPECT_EQ(on.status, 200);
    EXPECT_EQ(on.body, "new update-2.1.0");
    // The reader compares the version in the text with the client's own: 2.0.9 differs and gets
    // news, 2.1.0 is the same and gets none.
    EXPECT_EQ(protocol::readNews(on.body, "2.0.9").outcome, protocol::NewsRead::Outcome::news);
    EXPECT_EQ(protocol::readNews(on.body, "2.1.0").outcome, protocol::NewsRead::Outcome::noNews);
    // Clearing the version brings back the empty reply of the start.
    storage().setNewsVersion(std::nullopt);
    EXPECT_EQ(client->get(ep::news.path).body, "");
}

TEST_P(Board, SuggestionsKeepTheirNameOrNoneAndTheTime) {
    // The test sets the server's clock itself, so the stored times can be compared exactly, five
    // seconds apart.
    server->now = 1'750'000'000;
    ASSERT_EQ(client->post(ep::suggestion.path, protocol::suggestionForm(std::string("guest"), "more worlds")).status,
              200);
    server->now += 5;
    // The text has two UTF-8 bytes, spaces and a semicolon, all of which must come through the
    // form and the storage unchanged.
    ASSERT_EQ(client->post(ep::suggestion.path, protocol::suggestionForm(std::nullopt, "Daha \xC3\xA7ok; DROP TABLE x"))
                  .status,
              200);
    const auto all = storage().suggestions();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "guest");
    EXPECT_EQ(all[0].text, "more worlds");
    EXPECT_EQ(all[0].time, 1'750'000'000);
    // A suggestion without a name is stored as having none, which is not the same as an empty
    // name.
    EXPECT_EQ(all[1].name, std::nullopt);
    EXPECT_EQ(all[1].text, "Daha \xC3\xA7ok; DROP TABLE x");
    EXPECT_EQ(all[1].time, 1'750'000'005);
    // Without a text there is nothing to keep.
    EXPECT_EQ(client->post(ep::suggestion.path, {{"name", "guest"}}).status, 400);
    EXPECT_EQ(storage().suggestions().size(), 2u);
}

// Runs each Board test once for every storage backend, so all of them must give the same order and
// the same replies.
INSTANTIATE_TEST_SUITE_P(Backends, Board, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test

namespace api_test {
namespace {

class CachedBoard : public ServerTest {
protected:
    // Replaces the options the fixture starts its server with: here a leaderboard text may be
    // reused for a minute, far longer than the test's few requests.
    ServerOptions options() const override {
        ServerOptions options;
        options.leaderboardCache = std::chrono::minutes(1);
        return options;
    }
};

TEST_P(CachedBoard, TheLeaderboardTextIsReusedForItsTime) {
    const std::string token = createAccount("runner1");
    // This first request fills the cache while runner1 still stands at 0, so the write below makes
    // the kept text differ from the stored data.
    const std::string first = client->get(ep::leaderboard.path).body;
    Values values{{"distance", 900}, {"score", 5}};
    ASSERT_EQ(client->post(ep::writeBack.path,
                           writeBackFields(protocol::WriteBackOrder::endOfRun, "runner1", values, token))
                  .status,
              200);
    EXPECT_EQ(client->get(ep::leaderboard.path).body, first);
    // The rank is never cached.
    createAccount("runner2");
    // runner2 was created after the text was cached and has no distance, while runner1 now has
    // 900. Rank 2 is right only if both changes are seen.
    EXPECT_EQ(client->post(ep::rank.path, protocol::nameOnlyForm("runner2")).body, "2");
}

INSTANTIATE_TEST_SUITE_P(Backends, CachedBoard, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
