// Every rank the storage gives, after random creations, write-backs (better and
// worse), shop writes and deletions, against a brute-force sort of the same
// accounts.

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <tuple>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

class RankRandomTest : public BackendTest {
protected:
    void checkEveryRank(const PlacedAccounts& all, int round) {
        for (const auto& [name, me] : all) {
            ASSERT_EQ(storage->rank(name), countedRank(all, me)) << name << " in round " << round;
        }
        std::vector<std::pair<std::string, PlacedAccount>> sorted(all.begin(), all.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return std::tie(b.second.distance, b.second.score, a.second.id) <
                   std::tie(a.second.distance, a.second.score, b.second.id);
        });
        const std::vector<LeaderboardRow> rows = storage->leaderboard(100);
        ASSERT_EQ(rows.size(), std::min<std::size_t>(100, sorted.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].name, sorted[i].first) << "place " << i + 1 << " in round " << round;
        }
    }
};

TEST_P(RankRandomTest, EveryRankMatchesABruteForceSort) {
    std::mt19937 random(7);
    PlacedAccounts all;
    int nextName = 0;
    // Small value ranges make ties common, the hard case of the rank; now and
    // then a value from the whole 32-bit range reaches the upper tree levels.
    std::uniform_int_distribution<std::int32_t> small(0, 12);
    std::uniform_int_distribution<std::int32_t> wide(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<int> pick(0, 7);
    auto value = [&](std::mt19937& r) { return pick(r) == 0 ? wide(r) : small(r); };
    std::uniform_int_distribution<int> action(0, 9);

    for (int round = 0; round < 8; ++round) {
        for (int step = 0; step < 60; ++step) {
            const int what = all.size() < 5 ? 0 : action(random);
            if (what <= 3) {
                const std::string name = "P" + std::to_string(nextName++);
                const std::int32_t distance = value(random);
                const std::int32_t score = value(random);
                const std::int64_t id = create(*storage, name, distance, score);
                all[name] = {id, distance, score};
                continue;
            }
            auto it = all.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random));
            if (what <= 6) {  // full write-back: better or worse
                const std::int32_t distance = value(random);
                const std::int32_t score = value(random);
                std::vector<FieldValue> values;
                for (Field field : allFields()) {
                    values.push_back({field, field == Field::distance ? distance : field == Field::score ? score : 1});
                }
                ASSERT_TRUE(storage->updateFields(it->first, values));
                it->second.distance = distance;
                it->second.score = score;
            } else if (what <= 7) {  // shop write: points only
                const std::int32_t score = value(random);
                ASSERT_TRUE(storage->updateFields(it->first, std::vector<FieldValue>{{Field::score, score},
                                                                                     {Field::jewel, 70}}));
                it->second.score = score;
            } else {
                ASSERT_TRUE(storage->deleteAccount(it->first));
                all.erase(it);
            }
        }
        checkEveryRank(all, round);
    }
    EXPECT_EQ(storage->checkIntegrity(), "");
}

// An account thrown back and forth between two far places, so that each move
// takes 1 from the upper nodes of one side and adds 1 to the other's: on
// PostgreSQL the moves are owed to the tree and folded in batches, so most ranks
// here are read between folds and must come out exact from the tree's count and
// the owed moves together.
TEST_P(RankRandomTest, AnAccountMovedBackAndForthKeepsEveryRankExact) {
    PlacedAccounts all;
    const std::vector<std::pair<std::int32_t, std::int32_t>> places = {
        {0, 0}, {0, 0}, {3, 900}, {300, 10}, {70000, 5}, {70000, 5}, {-4, 2}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string name = "Still" + std::to_string(i);
        all[name] = {create(*storage, name, places[i].first, places[i].second), places[i].first, places[i].second};
    }
    all["Mover"] = {create(*storage, "Mover", 0, 0), 0, 0};
    const std::vector<std::pair<std::int32_t, std::int32_t>> moves = {
        {70000, 5}, {0, 0}, {300, 11}, {-4, 2}, {3, 900}, {70000, 6}, {65536, 1}};
    for (int round = 0; round < 60; ++round) {
        const auto [distance, score] = moves[static_cast<std::size_t>(round) % moves.size()];
        ASSERT_TRUE(storage->updateFields("Mover", std::vector<FieldValue>{{Field::distance, distance},
                                                                           {Field::score, score}}));
        all["Mover"].distance = distance;
        all["Mover"].score = score;
        if (round % 10 == 9) {
            checkEveryRank(all, round);
            ASSERT_EQ(storage->checkIntegrity(), "") << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RankRandomTest, ::testing::ValuesIn(backends));

}  // namespace
