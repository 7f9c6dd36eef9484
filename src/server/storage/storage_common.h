#pragma once
// Rules both backends apply the same way: refusing texts that a backend could
// cut short, the distance and points a partial write leaves, and the check of
// the rank tree against the accounts.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "server/storage/rank_tree.h"
#include "server/storage/rank_updates.h"
#include "server/storage/storage.h"

namespace server::storage {

bool validUtf8(std::string_view text);
// True when a backend could not hold the text as it is: a NUL character (libpq
// would cut the text there and match another name) or bytes that are not UTF-8
// (PostgreSQL refuses them; SQLite would keep them). Both backends treat such a
// text alike: a lookup finds nothing, a write throws Error.
bool unstorable(std::string_view text);
// Throws Error naming `what` when the text is unstorable.
void requireStorableText(std::string_view text, std::string_view what);

// Distance and points of an account after a write of `values` (the last value of
// a field wins; absent fields keep their old value).
std::pair<std::int32_t, std::int32_t> distanceAndScoreAfter(std::int32_t distance, std::int32_t score,
                                                            std::span<const FieldValue> values);

// The record's values as optional parameters: present fields hold their value.
std::vector<std::pair<bool, std::int32_t>> fieldsToWrite(std::span<const FieldValue> values);

// Compares the stored rank tree rows with the tree the accounts imply. Empty
// when they agree, else a description of the first few differences.
std::string compareRankTree(std::span<const RankedAccount> accounts,
                            std::span<const std::pair<RankNode, std::int64_t>> stored);

}  // namespace server::storage
