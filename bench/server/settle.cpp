// Settling a seeded benchmark database (see settle.h).

#include "settle.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>

namespace bench {
namespace {

// Runs maintenance commands on a database over a connection of its own, with the address prefix
// choosing between SQLite and PostgreSQL. Both ways copy the error text before freeing its owner,
// close the connection before throwing, and report failure as a runtime_error.
void settleSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // A failed open can still hand back a handle that must be closed; closing null does
        // nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path + " to settle it");
    }
    char* error = nullptr;
    // The timeout is set first, so the checkpoint waits up to 10 s for locks held by other
    // connections.
    const int code = sqlite3_exec(db, "PRAGMA busy_timeout = 10000; PRAGMA wal_checkpoint(TRUNCATE);", nullptr,
                                  nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (code != SQLITE_OK) {
        throw std::runtime_error("sqlite checkpoint: " + message);
    }
}

void settlePostgres(const std::string& address) {
    PGconn* connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        PQfinish(connection);
        throw std::runtime_error("cannot connect to settle the database");
    }
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    // One PQexec each, since VACUUM cannot run inside a transaction block and a joint string would
    // form one.
    for (const char* sql : {"VACUUM ANALYZE", "CHECKPOINT"}) {
        PGresult* result = PQexec(connection, sql);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        if (!ok) {
            PQfinish(connection);
            throw std::runtime_error(std::string(sql) + ": " + message);
        }
    }
    PQfinish(connection);
}

}  // namespace

void settleDatabase(const std::string& address) {
    constexpr std::string_view sqlitePrefix = "sqlite:";
    if (address.starts_with(sqlitePrefix)) {
        // "sqlite:/tmp/a.db" is opened as "/tmp/a.db".
        settleSqlite(address.substr(sqlitePrefix.size()));
    } else {
        settlePostgres(address);
    }
}

}  // namespace bench
