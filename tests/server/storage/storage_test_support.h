#pragma once
// What every storage test shares: a fresh, empty database of either backend.
//
// SQLite: a file in a scratch folder removed afterwards. PostgreSQL: a schema of
// its own in the cluster of RUNNER_TEST_PG_URL (scripts/test-postgres), chosen
// through the connection's search_path and dropped afterwards, so tests never
// see each other's tables. Without RUNNER_TEST_PG_URL the PostgreSQL cases skip.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/storage.h"

namespace storage_test {

using namespace server::storage;

class TestDatabase {
public:
    // Skips the running test (GTEST_SKIP in the caller) when `skipped()` is true.
    explicit TestDatabase(const std::string& backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool skipped() const { return skipped_; }
    const std::string& address() const { return address_; }
    std::unique_ptr<Storage> open(const Options& options = {}) const { return Storage::open(address_, options); }
    // The SQLite file (empty for PostgreSQL).
    const std::filesystem::path& file() const { return file_; }
    // Runs SQL outside the storage, for tests that tamper with the database.
    void rawExecute(const std::string& sql) const;

private:
    std::string backend_;
    bool skipped_ = false;
    std::string address_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string adminAddress_;
    std::string schema_;
};

// Both backends, for INSTANTIATE_TEST_SUITE_P.
inline const std::vector<std::string> backends = {"sqlite", "postgresql"};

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

}  // namespace storage_test
