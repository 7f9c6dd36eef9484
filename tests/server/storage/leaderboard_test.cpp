// The leaderboard and the rank in both backends: order, ties, the top 100.

#include <algorithm>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class LeaderboardTest : public BackendTest {};

TEST_P(LeaderboardTest, OrdersByDistanceThenPointsThenTheEarlierAccount) {
    create(*storage, "Early0", 0, 0);
    create(*storage, "Mid", 300, 100);
    create(*storage, "Far", 900, 5);
    create(*storage, "MidRich", 300, 8000);
    create(*storage, "MidTwin", 300, 100);  // ties with Mid, created later
    create(*storage, "Late0", 0, 0);

    const std::vector<LeaderboardRow> rows = storage->leaderboard(100);
    std::vector<std::string> names;
    for (const LeaderboardRow& row : rows) {
        names.push_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Far", "MidRich", "Mid", "MidTwin", "Early0", "Late0"}));
    EXPECT_EQ(rows[0].distance, 900);
    EXPECT_EQ(rows[0].score, 5);
    EXPECT_EQ(rows[0].country, "Germany");

    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(storage->rank(names[i]), static_cast<std::int64_t>(i) + 1) << names[i];
    }
    EXPECT_FALSE(storage->rank("Nobody"));
}

TEST_P(LeaderboardTest, OneHundredFiftyAccountsGiveTheTopHundred) {
    std::vector<NewAccount> batch;
    for (int i = 0; i < 150; ++i) {
        NewAccount account = newAccount("Player" + std::to_string(i), i % 2 == 0 ? "Chile" : "Japan");
        account.record[Field::distance] = (i * 37) % 50 * 10;  // ties in distance
        account.record[Field::score] = (i * 11) % 3;             // and in points
        batch.push_back(account);
    }
    ASSERT_EQ(storage->importAccounts(batch), 150U);

    std::vector<int> expected(150);
    for (int i = 0; i < 150; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const Record& x = batch[static_cast<std::size_t>(a)].record;
        const Record& y = batch[static_cast<std::size_t>(b)].record;
        if (x[Field::distance] != y[Field::distance]) {
            return x[Field::distance] > y[Field::distance];
        }
        return x[Field::score] > y[Field::score];
    });

    const std::vector<LeaderboardRow> rows = storage->leaderboard(100);
    ASSERT_EQ(rows.size(), 100U);
    for (std::size_t place = 0; place < rows.size(); ++place) {
        const NewAccount& want = batch[static_cast<std::size_t>(expected[place])];
        EXPECT_EQ(rows[place].name, want.name) << "place " << place + 1;
        EXPECT_EQ(rows[place].distance, want.record[Field::distance]);
        EXPECT_EQ(rows[place].score, want.record[Field::score]);
        EXPECT_EQ(rows[place].country, want.country);
    }
    for (std::size_t place = 0; place < expected.size(); place += 13) {
        EXPECT_EQ(storage->rank(batch[static_cast<std::size_t>(expected[place])].name),
                  static_cast<std::int64_t>(place) + 1);
    }
    EXPECT_EQ(storage->leaderboard(3).size(), 3U);
    EXPECT_EQ(storage->leaderboard(1000).size(), 150U);
}

TEST_P(LeaderboardTest, WriteBacksMoveTheRankBothWays) {
    create(*storage, "A", 100, 0);
    create(*storage, "B", 200, 0);
    create(*storage, "C", 300, 0);
    EXPECT_EQ(storage->rank("A"), 3);

    ASSERT_TRUE(storage->updateFields("A", std::vector<FieldValue>{{Field::distance, 1000}}));
    EXPECT_EQ(storage->rank("A"), 1);
    EXPECT_EQ(storage->rank("C"), 2);

    // A worse record is taken as sent: the server keeps what the game writes back.
    ASSERT_TRUE(storage->updateFields("A", std::vector<FieldValue>{{Field::distance, 50}}));
    EXPECT_EQ(storage->rank("A"), 3);

    // Points alone break the tie of equal distances.
    ASSERT_TRUE(storage->updateFields("A", std::vector<FieldValue>{{Field::distance, 200}, {Field::score, 1}}));
    EXPECT_EQ(storage->rank("A"), 2);
    EXPECT_EQ(storage->rank("B"), 3);

    ASSERT_TRUE(storage->deleteAccount("C"));
    EXPECT_EQ(storage->rank("A"), 1);
    EXPECT_EQ(storage->rank("B"), 2);
    EXPECT_EQ(storage->checkIntegrity(), "");
}

// A tie keeps its order by age as it forms, grows, shrinks and dissolves, with
// the rank tree checked against the accounts at every step.
TEST_P(LeaderboardTest, TiesFormGrowShrinkAndDissolve) {
    create(*storage, "Above", 900, 0);
    create(*storage, "First", 500, 20);
    const std::vector<FieldValue> tie = {{Field::distance, 500}, {Field::score, 20}};
    create(*storage, "Second", 10, 0);
    EXPECT_EQ(storage->rank("Second"), 3);

    ASSERT_TRUE(storage->updateFields("Second", tie));  // a tie of two forms
    EXPECT_EQ(storage->checkIntegrity(), "");
    EXPECT_EQ(storage->rank("First"), 2);
    EXPECT_EQ(storage->rank("Second"), 3);

    create(*storage, "Third", 500, 20);  // it grows
    EXPECT_EQ(storage->checkIntegrity(), "");
    EXPECT_EQ(storage->rank("Third"), 4);

    ASSERT_TRUE(storage->deleteAccount("First"));  // it shrinks to two
    EXPECT_EQ(storage->checkIntegrity(), "");
    EXPECT_EQ(storage->rank("Second"), 2);
    EXPECT_EQ(storage->rank("Third"), 3);

    ASSERT_TRUE(storage->updateFields("Second", std::vector<FieldValue>{{Field::score, 21}}));  // and dissolves
    EXPECT_EQ(storage->checkIntegrity(), "");
    EXPECT_EQ(storage->rank("Second"), 2);
    EXPECT_EQ(storage->rank("Third"), 3);

    ASSERT_TRUE(storage->deleteAccount("Third"));
    ASSERT_TRUE(storage->updateFields("Above", tie));  // a lone account moves into the empty place
    EXPECT_EQ(storage->checkIntegrity(), "");
    EXPECT_EQ(storage->rank("Second"), 1);
    EXPECT_EQ(storage->rank("Above"), 2);
}

TEST_P(LeaderboardTest, AnEmptyTableHasNoRows) {
    EXPECT_TRUE(storage->leaderboard(100).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardTest, ::testing::ValuesIn(backends));

}  // namespace
