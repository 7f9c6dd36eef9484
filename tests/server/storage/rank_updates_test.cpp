// updateRankTree against an in-memory tree: after every random batch of
// arrivals, departures and moves, the kept rows are exactly the tree the
// accounts make (upper levels for all, id levels only inside ties).

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "server/storage/rank_updates.h"
#include "server/storage/storage.h"

namespace {

using namespace server::storage;

// Plays the database's part for updateRankTree: rows holds the node counts, while tie members are
// looked up in the test's own account map, which is held by reference and so shows the accounts as
// they stand at the moment of the call.
class MemoryTree final : public RankTreeWriter {
public:
    explicit MemoryTree(const std::map<std::int64_t, RankedAccount>& accounts) : accounts_(accounts) {}

    std::vector<std::int64_t> applyDeltas(std::span<const std::pair<RankNode, std::int64_t>> changes) override {
        std::vector<std::int64_t> counts;
        for (const auto& [node, delta] : changes) {
            // A node without a row starts at 0 here: +1 gives 1, while -1 gives -1 and throws, so
            // taking out a key that was never counted ends the test.
            const std::int64_t count = rows[node] += delta;
            if (count < 0) {
                throw Error("below 0");
            }
            if (count == 0) {
                // Rows at 0 are removed because the test compares whole maps, where a leftover 0
                // would count as an extra node.
                rows.erase(node);
            }
            // Pushed for removed nodes too, so that counts[i] belongs to changes[i].
            counts.push_back(count);
        }
        return counts;
    }
    std::int64_t count(const RankNode& node) override {
        const auto found = rows.find(node);
        return found == rows.end() ? 0 : found->second;
    }
    std::vector<std::int64_t> groupMembers(std::int32_t distance, std::int32_t score) override {
        std::vector<std::int64_t> ids;
        for (const auto& [id, account] : accounts_) {
            if (account.distance == distance && account.score == score) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // The level test spares rows of level 8 and above it in the tree, even if they carry the same
    // block number; only the id levels go.
    void dropTies(std::int64_t block) override {
        std::erase_if(rows, [&](const auto& row) { return row.first.block == block && row.first.level > 8; });
    }

    std::map<RankNode, std::int64_t> rows;

private:
    const std::map<std::int64_t, RankedAccount>& accounts_;
};

// Built from the accounts alone, with no memory of earlier batches, so an error in the
// step-by-step updates cannot repeat itself here.
std::map<RankNode, std::int64_t> expectedTree(const std::map<std::int64_t, RankedAccount>& accounts) {
    std::vector<RankedAccount> all;
    for (const auto& [id, account] : accounts) {
        all.push_back(account);
    }
    std::map<RankNode, std::int64_t> out;
    for (const auto& [node, count] : rankTreeOf(all)) {
        out[node] = count;
    }
    return out;
}

TEST(RankUpdatesTest, RandomBatchesKeepTheTreeExact) {
    std::mt19937 random(99);
    std::uniform_int_distribution<std::int32_t> value(0, 5);  // small: ties come and go all the time
    std::uniform_int_distribution<int> action(0, 2);
    std::uniform_int_distribution<int> batchSize(1, 6);
    std::map<std::int64_t, RankedAccount> accounts;
    MemoryTree tree(accounts);
    std::int64_t nextId = 1;

    for (int round = 0; round < 400; ++round) {
        std::vector<RankedAccount> left;
        std::vector<RankedAccount> arrived;
        const int size = batchSize(random);
        for (int k = 0; k < size; ++k) {
            // Below three accounts only arrivals happen, which also keeps size() - 1 further down
            // from wrapping round on an empty map.
            const int what = accounts.size() < 3 ? 0 : action(random);
            if (what == 0) {
                const RankedAccount account{nextId++, value(random), value(random)};
                accounts[account.id] = account;
                arrived.push_back(account);
                continue;
            }
            auto it = accounts.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, accounts.size() - 1)(random));
            // One change per account and batch, as one write transaction makes it.
            bool touched = false;
            for (const RankedAccount& seen : left) {
                touched = touched || seen.id == it->first;
            }
            for (const RankedAccount& seen : arrived) {
                touched = touched || seen.id == it->first;
            }
            // A skipped pick makes the batch smaller, but never empty: the first pick of a round
            // finds both lists empty.
            if (touched) {
                continue;
            }
            // The old place must be copied before the lines below overwrite or erase it. A move
            // ends up in both lists under one id, a deletion only in this one.
            left.push_back(it->second);
            if (what == 1) {
                it->second.distance = value(random);
                it->second.score = value(random);
                arrived.push_back(it->second);
            } else {
                accounts.erase(it);
            }
        }
        // The accounts already hold the state after the batch, so groupMembers answers with the
        // new ties, not the old ones.
        updateRankTree(tree, left, arrived);
        ASSERT_EQ(tree.rows, expectedTree(accounts)) << "round " << round;
    }
}

}  // namespace
