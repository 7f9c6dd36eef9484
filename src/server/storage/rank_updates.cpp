// Keeping the rank tree in step with the accounts (see rank_updates.h).

#include "server/storage/rank_updates.h"

#include <map>

namespace server::storage {
namespace {

// A tie group: the accounts at one distance and one number of points.
struct GroupChange {
    std::int32_t distance = 0;
    std::int32_t score = 0;
    std::int64_t net = 0;  // arrivals minus departures
    std::vector<RankKey> left;
    std::vector<RankKey> arrived;
};

using Groups = std::map<std::pair<std::int32_t, std::int32_t>, GroupChange>;

GroupChange& groupOf(Groups& groups, const RankedAccount& account) {
    GroupChange& group = groups[{account.distance, account.score}];
    group.distance = account.distance;
    group.score = account.score;
    return group;
}

}  // namespace

void updateRankTree(RankTreeWriter& writer, std::span<const RankedAccount> left,
                    std::span<const RankedAccount> arrived) {
    Groups groups;
    RankDeltas upper;
    for (const RankedAccount& account : left) {
        const RankKey key = rankKey(account.distance, account.score, account.id);
        upper.addUpper(key, -1);
        GroupChange& group = groupOf(groups, account);
        --group.net;
        group.left.push_back(key);
    }
    for (const RankedAccount& account : arrived) {
        const RankKey key = rankKey(account.distance, account.score, account.id);
        upper.addUpper(key, +1);
        GroupChange& group = groupOf(groups, account);
        ++group.net;
        group.arrived.push_back(key);
    }

    // The upper levels first: their level-8 counts are the groups' new sizes. In
    // PostgreSQL the level-8 row lock also keeps two writers out of one group's
    // id levels at once.
    const auto upperChanges = upper.changes();
    const std::vector<std::int64_t> counts = writer.applyDeltas(upperChanges);
    std::map<RankNode, std::int64_t> countAfter;
    for (std::size_t i = 0; i < upperChanges.size(); ++i) {
        countAfter[upperChanges[i].first] = counts[i];
    }

    RankDeltas ties;
    for (const auto& [place, group] : groups) {
        const RankKey any = rankKey(group.distance, group.score, 1);
        const RankNode groupNode = rankGroupNode(any);
        const auto found = countAfter.find(groupNode);
        // A group whose size did not change (one left, one came) has no delta above.
        const std::int64_t after = found != countAfter.end() ? found->second : writer.count(groupNode);
        const std::int64_t before = after - group.net;
        if (before >= 2 && after >= 2) {
            for (const RankKey& key : group.left) {
                ties.addTies(key, -1);
            }
            for (const RankKey& key : group.arrived) {
                ties.addTies(key, +1);
            }
        } else if (after >= 2) {
            // The group has just become a tie: its id levels are built for all.
            for (std::int64_t id : writer.groupMembers(group.distance, group.score)) {
                ties.addTies(rankKey(group.distance, group.score, id), +1);
            }
        } else if (before >= 2) {
            // Down to one account (or none): no tie left to tell apart.
            writer.dropTies(rankTieBlock(any));
        }
    }
    const auto tieChanges = ties.changes();
    if (!tieChanges.empty()) {
        writer.applyDeltas(tieChanges);
    }
}

std::vector<std::pair<RankNode, std::int64_t>> rankTreeOf(std::span<const RankedAccount> accounts) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t> sizes;
    for (const RankedAccount& account : accounts) {
        ++sizes[{account.distance, account.score}];
    }
    RankDeltas tree;
    for (const RankedAccount& account : accounts) {
        const RankKey key = rankKey(account.distance, account.score, account.id);
        tree.addUpper(key, +1);
        if (sizes[{account.distance, account.score}] >= 2) {
            tree.addTies(key, +1);
        }
    }
    return tree.changes();
}

}  // namespace server::storage
