// The leaderboard order kept in memory: every rank it gives must be the one a
// plain count over all accounts gives, through ties, block splits and merges,
// deletions and a name taken again by a new account.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "server/storage/rank_order.h"
#include "storage_test_support.h"

namespace {

using namespace storage_test;

RankPlace placeOf(const PlacedAccount& account) { return {account.distance, account.score}; }

void expectEveryRank(const RankOrder& order, const PlacedAccounts& all, const std::string& when) {
    ASSERT_EQ(order.size(), all.size()) << when;
    for (const auto& [name, me] : all) {
        ASSERT_EQ(order.rank(name), countedRank(all, me)) << name << " " << when;
    }
}

TEST(RankOrder, RandomMovesKeepEveryRankExact) {
    std::mt19937 random(7);
    // Few distinct places, so that ties form and break all the time; enough
    // accounts that blocks split, and enough deletions that some empty.
    std::uniform_int_distribution<std::int32_t> value(0, 40);
    PlacedAccounts all;
    std::vector<NamedPlace> first;
    std::int64_t nextId = 1;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "Runner" + std::to_string(i);
        const PlacedAccount account{nextId++, value(random), value(random)};
        all[name] = account;
        first.push_back({account.id, name, placeOf(account)});
    }
    RankOrder order;
    order.assign(first);
    expectEveryRank(order, all, "after loading");

    for (int round = 0; round < 40; ++round) {
        std::vector<RankMove> moves;
        for (int i = 0; i < 150; ++i) {
            auto it = all.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random));
            const std::string name = it->first;
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind == 0) {
                // Deleted, and now and then its name taken again by a new account.
                moves.push_back({it->second.id, "", placeOf(it->second), std::nullopt});
                all.erase(it);
                if (round % 2 == 0) {
                    const PlacedAccount again{nextId++, value(random), value(random)};
                    moves.push_back({again.id, name, std::nullopt, placeOf(again)});
                    all[name] = again;
                }
            } else if (kind == 1) {
                const std::string fresh = "New" + std::to_string(nextId);
                const PlacedAccount made{nextId++, value(random), value(random)};
                moves.push_back({made.id, fresh, std::nullopt, placeOf(made)});
                all[fresh] = made;
            } else {
                const RankPlace to{value(random), value(random)};
                moves.push_back({it->second.id, name, placeOf(it->second), to});
                it->second.distance = to.distance;
                it->second.score = to.score;
            }
        }
        order.apply(moves);
        expectEveryRank(order, all, "after round " + std::to_string(round));
    }
}

TEST(RankOrder, UnknownAndDeletedNamesHaveNoRankAndAMisfitMoveIsRefused) {
    RankOrder order;
    EXPECT_EQ(order.rank("Anyone"), std::nullopt) << "an empty order";
    order.apply(std::vector<RankMove>{{1, "First", std::nullopt, RankPlace{10, 5}}});
    EXPECT_EQ(order.rank("First"), 1) << "the first account into an empty order";
    order.assign({{1, "Gone", {10, 5}}, {2, "Stays", {3, 1}}, {3, "", {2, 2}}});
    EXPECT_EQ(order.rank("Stays"), 2);
    EXPECT_EQ(order.rank("Nobody"), std::nullopt);

    order.apply(std::vector<RankMove>{{1, "", RankPlace{10, 5}, std::nullopt}});
    EXPECT_EQ(order.rank("Gone"), std::nullopt) << "the deleted account's name";
    EXPECT_EQ(order.rank("Stays"), 1);
    EXPECT_EQ(order.size(), 2U) << "the nameless account is still counted";

    // Taken out of a place where the order does not hold it: the order is
    // out of step with the database.
    EXPECT_THROW(order.apply(std::vector<RankMove>{{2, "Stays", RankPlace{4, 4}, RankPlace{5, 5}}}),
                 std::logic_error);
}

}  // namespace
