// SQLite connection and statement wrappers (see sqlite_connection.h).

#include "server/storage/sqlite_connection.h"

#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "server/storage/storage.h"

namespace server::storage {
namespace {

std::string firstWords(std::string_view sql) {
    constexpr std::size_t shown = 48;
    std::string out(sql.substr(0, shown));
    for (char& c : out) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return sql.size() > shown ? out + "..." : out;
}

}  // namespace

SqliteStatement::~SqliteStatement() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

void SqliteStatement::fail(int code) const {
    throw Error(std::string("sqlite: ") + sqlite3_errstr(code) + ": " + sqlite3_errmsg(db_) + " (in \"" +
                firstWords(sqlite3_sql(statement_)) + "\")");
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK) {
        fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    const int code = sqlite3_bind_null(statement_, index);
    if (code != SQLITE_OK) {
        fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::int64_t>& value) {
    return value ? bind(index, *value) : bindNull(index);
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    fail(code);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::int32_t SqliteStatement::integer32(int column) const {
    const std::int64_t value = integer(column);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw Error("sqlite: stored value " + std::to_string(value) + " does not fit a record field");
    }
    return static_cast<std::int32_t>(value);
}

std::string SqliteStatement::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (bytes == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    // SQLite's memory statistics take a process-wide lock on every allocation,
    // which request threads reading at once would queue on. They must be turned
    // off before SQLite first starts; if it already has, they stay as they are.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("sqlite: cannot open " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    try {
        // Waits for another process (an admin command) that holds the write lock.
        setBusyTimeout(busyTimeoutMs);
        // A file that is not a database fails here, before anything is written.
        useWal();
        // NORMAL: a commit has written its WAL frames to the file before it returns,
        // so an acknowledged write survives a killed process; the WAL is synced at
        // checkpoints (see sqlite_storage.h for why not FULL).
        execute("PRAGMA synchronous = NORMAL");
        execute("PRAGMA foreign_keys = ON");
        // No memory-mapped reads: every connection maps the file on its own, and
        // each time a checkpoint grows the file all of them unmap and map it
        // again, which under a stream of writes stalled every thread of the
        // server (measured: mixed load 16k requests/s mapped, 79k not).
        execute("PRAGMA mmap_size = 0");
    } catch (const Error& error) {
        for (auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        statements_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("sqlite: cannot open " + file.string() + " as the server's database: " + error.what());
    }
}

void SqliteConnection::useWal() {
    // Switching a new file to WAL needs a lock that SQLite does not wait for, so
    // two server processes (or a server and an admin command) opening the same
    // new file at once would see "database is locked": wait as busy_timeout would.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const int code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            return;
        }
        const int primary = code & 0xFF;
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline) {
            throw Error(std::string("sqlite: ") + sqlite3_errstr(code) + ": " + sqlite3_errmsg(db_) +
                        " (switching to WAL)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

SqliteStatement SqliteConnection::prepare(std::string_view sql) {
    auto found = statements_.find(std::string(sql));
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                            &statement, nullptr);
        if (code != SQLITE_OK) {
            throw Error(std::string("sqlite: ") + sqlite3_errmsg(db_) + " (preparing \"" + firstWords(sql) + "\")");
        }
        found = statements_.emplace(std::string(sql), statement).first;
    }
    return SqliteStatement(db_, found->second);
}

void SqliteConnection::execute(std::string_view sql) {
    prepare(sql).run();
}

}  // namespace server::storage
