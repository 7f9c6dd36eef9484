/*
 * Sets up a separate database for one test and takes it down again. The constructor fills either
 * the SQLite paths or the PostgreSQL schema and addresses, and the other methods tell the backends
 * apart by which of these are empty. Creating and dropping the schema go through the admin
 * address, while the test's own SQL uses the address that selects the schema.
 */
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace test_support {

void pgExecute(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("test database: cannot connect: " + message);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // Copied first, since PQclear frees the text it comes from.
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error("test database: " + message + " in " + sql);
}

TestDatabase::TestDatabase(const std::string& backend) {
    if (backend == "sqlite") {
        folder_ = std::filesystem::temp_directory_path() / ("runner-test-db-" + uniqueSuffix());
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
    schema_ = "test_db_" + uniqueSuffix();
    pgExecute(adminAddress_, "CREATE SCHEMA " + schema_);
    // An address that already has parameters is extended with '&', one without with '?'. The %3D
    // is an encoded '=' inside the options value, so the server receives -csearch_path= followed
    // by the schema.
    const char separator = adminAddress_.find('?') == std::string::npos ? '?' : '&';
    address_ = adminAddress_ + separator + "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
    // An exception must not leave a destructor, so a failed clean-up becomes a test failure. A
    // skipped database has neither folder nor schema and does nothing here.
    try {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        if (!schema_.empty()) {
            // Raising the message level silences the notices CASCADE gives about dropped objects.
            pgExecute(adminAddress_, "SET client_min_messages TO warning; DROP SCHEMA " + schema_ + " CASCADE");
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "cleaning the test database: " << error.what();
    }
}

void TestDatabase::rawExecute(const std::string& sql) const {
    if (file_.empty()) {
        pgExecute(address_, sql);
        return;
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(file_.c_str(), &db);
    char* error = nullptr;
    const int code = opened == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) : opened;
    // When opening failed there is no exec message, and the text for the code is used instead.
    const std::string message = error != nullptr ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    // sqlite3_open usually hands out a handle even when it fails, so it is closed in both cases.
    sqlite3_close(db);
    if (code != SQLITE_OK) throw std::runtime_error("test database: " + message + " in " + sql);
}

}  // namespace test_support
