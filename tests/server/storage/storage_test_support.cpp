// Account helpers of the storage tests (see storage_test_support.h).

#include "storage_test_support.h"

namespace storage_test {

// Builds accounts for the storage tests, creates them in a storage and counts by hand the rank a
// placed account holds. create starts from newAccount's defaults and overwrites distance and score
// before the insert; countedRank reads only the map it is given, so its answer does not depend on
// the storage.
NewAccount newAccount(const std::string& name, const std::string& country, std::int64_t createdAt) {
    NewAccount account;
    account.name = name;
    account.country = country;
    account.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNo";
    account.createdAt = createdAt;
    account.record[Field::jewel] = 20;
    account.record[Field::slowDownCounter] = 3;
    account.record[Field::rhinoCounter] = 3;
    for (Field challenge : {Field::challenge1, Field::challenge2, Field::challenge3, Field::challenge4,
                            Field::challenge5, Field::challenge6, Field::challenge7}) {
        account.record[challenge] = 11111;
    }
    return account;
}

std::int64_t create(Storage& storage, const std::string& name, std::int32_t distance, std::int32_t score) {
    NewAccount account = newAccount(name);
    account.record[Field::distance] = distance;
    account.record[Field::score] = score;
    const CreateResult result = storage.createAccount(account);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the test
    // goes on after a failure.
    EXPECT_EQ(result.status, CreateResult::Status::created) << name;
    return result.id;
}

std::int64_t countedRank(const PlacedAccounts& all, const PlacedAccount& me) {
    std::int64_t ahead = 0;
    for (const auto& [name, other] : all) {
        // With distance/score 50/7, 50/9 and 30/99, the first ranks 2: only 50/9 is ahead.
        const bool before = other.distance != me.distance ? other.distance > me.distance
                            : other.score != me.score     ? other.score > me.score
                                                          : other.id < me.id;
        ahead += before ? 1 : 0;
    }
    return ahead + 1;
}

}  // namespace storage_test
