#pragma once
// A fresh, empty database of either server backend for one test.
//
// SQLite: a file in a scratch folder removed afterwards. PostgreSQL: a schema of
// its own in the cluster of RUNNER_TEST_PG_URL (scripts/test-postgres), chosen
// through the connection's search_path and dropped afterwards, so tests never
// see each other's tables. Without RUNNER_TEST_PG_URL the PostgreSQL cases skip.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// Both backends, for INSTANTIATE_TEST_SUITE_P.
inline const std::vector<std::string> backends = {"sqlite", "postgresql"};

class TestDatabase {
public:
    // "sqlite" or "postgresql"; check `skipped()` and GTEST_SKIP in the caller.
    explicit TestDatabase(const std::string& backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // True for PostgreSQL when RUNNER_TEST_PG_URL is unset.
    bool skipped() const { return skipped_; }
    // The --db address of runner-server ("sqlite:/tmp/...", "postgresql://...").
    const std::string& address() const { return address_; }
    // The SQLite file (empty for PostgreSQL).
    const std::filesystem::path& file() const { return file_; }
    // Runs SQL outside the server's storage, for tests that tamper with the
    // database; throws with the database's message.
    void rawExecute(const std::string& sql) const;

private:
    bool skipped_ = false;
    std::string address_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string adminAddress_;
    std::string schema_;
};

// Runs SQL on a PostgreSQL connection of its own; throws with the server's message.
void pgExecute(const std::string& address, const std::string& sql);

}  // namespace test_support
