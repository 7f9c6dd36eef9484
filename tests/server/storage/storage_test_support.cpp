// A fresh database of either backend per test (see storage_test_support.h).

#include "storage_test_support.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace storage_test {
namespace {

std::string uniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device seed;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(seed() % 100000);
}

void pgExecute(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("test database: cannot connect: " + message);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!ok) {
        throw std::runtime_error("test database: " + message + " in " + sql);
    }
}

}  // namespace

TestDatabase::TestDatabase(const std::string& backend) : backend_(backend) {
    if (backend == "sqlite") {
        folder_ = std::filesystem::temp_directory_path() / ("runner-storage-test-" + uniqueSuffix());
        std::filesystem::create_directories(folder_);
        file_ = folder_ / "server.sqlite";
        address_ = "sqlite:" + file_.string();
        return;
    }
    const char* url = std::getenv("RUNNER_TEST_PG_URL");
    if (url == nullptr || *url == '\0') {
        skipped_ = true;
        return;
    }
    adminAddress_ = url;
    schema_ = "test_" + uniqueSuffix();
    pgExecute(adminAddress_, "CREATE SCHEMA " + schema_);
    const char separator = adminAddress_.find('?') == std::string::npos ? '?' : '&';
    address_ = adminAddress_ + separator + "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
    try {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
        if (!schema_.empty()) {
            pgExecute(adminAddress_, "SET client_min_messages TO warning; DROP SCHEMA " + schema_ + " CASCADE");
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "cleaning the test database: " << error.what();
    }
}

void TestDatabase::rawExecute(const std::string& sql) const {
    if (backend_ == "sqlite") {
        sqlite3* db = nullptr;
        sqlite3_open(file_.c_str(), &db);
        char* error = nullptr;
        const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (code != SQLITE_OK) {
            throw std::runtime_error("test database: " + message + " in " + sql);
        }
        return;
    }
    pgExecute(address_, sql);
}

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
    EXPECT_EQ(result.status, CreateResult::Status::created) << name;
    return result.id;
}

}  // namespace storage_test
