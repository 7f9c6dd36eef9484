#pragma once
// What every storage test shares: a fresh, empty database of either backend
// (tests/support/test_database.h), a fixture over both, and account helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/storage.h"
#include "support/test_database.h"

namespace storage_test {

using namespace server::storage;

// The shared test database, opened as the storage under test.
class TestDatabase : public test_support::TestDatabase {
public:
    using test_support::TestDatabase::TestDatabase;
    std::unique_ptr<Storage> open(const Options& options = {}) const { return Storage::open(address(), options); }
};

using test_support::backends;

// A fixture with a fresh database per test and `storage` opened on it.
class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (database->skipped()) {
            GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set (scripts/test-postgres start)";
        }
        storage = database->open();
    }
    void TearDown() override {
        storage.reset();
        database.reset();
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
};

// An account with the creation form's starting values.
NewAccount newAccount(const std::string& name, const std::string& country = "Germany", std::int64_t createdAt = 1000);
// Creates the account and returns its id (fails the test when it is taken).
std::int64_t create(Storage& storage, const std::string& name, std::int32_t distance = 0, std::int32_t score = 0);

// An account as the rank tests keep it beside the storage, by name.
struct PlacedAccount {
    std::int64_t id = 0;
    std::int32_t distance = 0;
    std::int32_t score = 0;
};
using PlacedAccounts = std::map<std::string, PlacedAccount>;
// 1 + the accounts of `all` ahead of `me` in leaderboard order (the longer
// distance, then the more points, then the earlier account), counted one by one.
std::int64_t countedRank(const PlacedAccounts& all, const PlacedAccount& me);

}  // namespace storage_test
