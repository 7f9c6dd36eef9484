#pragma once
// One SQLite connection of the server with its cache of prepared statements.
//
// Every statement the storage runs goes through prepare(): texts and numbers are
// bound as parameters, never spliced into the SQL. Any SQLite failure throws
// storage::Error with SQLite's message and the statement's first words.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server::storage {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    // Resets the statement and clears its bindings, so the cached copy is ready again.
    ~SqliteStatement();

    // Parameters count from 1, as in SQLite.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bindNull(int index);
    SqliteStatement& bind(int index, const std::optional<std::int64_t>& value);

    // True while a row is ready; false once the statement has finished.
    bool step();
    // Runs a statement that returns no rows (or ignores them).
    void run();

    std::int64_t integer(int column) const;
    std::int32_t integer32(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

class SqliteConnection {
public:
    // A connection's usual wait for a lock another process holds.
    static constexpr int busyTimeoutMs = 5000;

    // Opens (creating when absent) the file and sets the connection's pragmas:
    // WAL journal, synchronous=NORMAL, foreign keys, a busy wait for other processes.
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The cached prepared form of `sql` (prepared on first use), ready to bind.
    SqliteStatement prepare(std::string_view sql);
    // Runs a statement without parameters.
    void execute(std::string_view sql);

    // True between BEGIN and COMMIT or ROLLBACK (SQLite ends a transaction by
    // itself after some errors, such as a full disk).
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // The WAL size (in pages) past which a commit on this connection runs a
    // checkpoint itself; 0 never.
    void setAutoCheckpoint(int pages) { sqlite3_wal_autocheckpoint(db_, pages); }

    // How long a statement waits for a lock another connection holds.
    void setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

    // SQLite connections never break the way a network link does.
    bool broken() const { return false; }

private:
    void useWal();

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Runs `body` inside BEGIN (or BEGIN IMMEDIATE for writes) ... COMMIT, rolling
// back when it throws.
template <class Body>
auto sqliteTransaction(SqliteConnection& connection, bool write, Body&& body) {
    connection.prepare(write ? "BEGIN IMMEDIATE" : "BEGIN").run();
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            connection.prepare("COMMIT").run();
        } else {
            auto result = body();
            connection.prepare("COMMIT").run();
            return result;
        }
    } catch (...) {
        try {
            connection.prepare("ROLLBACK").run();
        } catch (...) {
            // The transaction may already be gone (SQLite rolls back on some errors).
        }
        throw;
    }
}

}  // namespace server::storage
