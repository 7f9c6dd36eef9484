#include "platform/store/prefs_file.h"

#include "platform/core/log.h"
#include "platform/store/sqlite_statement.h"

#include <sqlite3.h>

#include <limits>
#include <string_view>
#include <system_error>

namespace platform::store {
namespace {

// Marks the file as this game's store ("RUNP"), so another program's database
// left under the same name is recognised and moved aside instead of altered.
constexpr int applicationId = 0x52554E50;
constexpr int schemaVersion = 1;
// At open a writer of another instance may briefly hold the lock; during play a
// flush never waits long, it simply tries again next frame.
constexpr int openBusyTimeoutMs = 500;
constexpr int flushBusyTimeoutMs = 20;
// Pages of journal (4 KiB each) before SQLite checkpoints by itself, in the
// middle of whatever frame that is: 16 MiB, hours of play between scene loads.
constexpr int autoCheckpointPages = 4096;

constexpr std::string_view createSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1381322320;"
    "PRAGMA user_version = 1;";
static_assert(applicationId == 1381322320);

std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr && sqlite3_errcode(db) == rc) text += std::string(": ") + sqlite3_errmsg(db);
    return text;
}

// An error that says the file is no usable store rather than that the store
// is out of reach for now.
bool blamesTheFile(int rc) {
    const int primary = rc & 0xff;
    return primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM &&
           primary != SQLITE_INTERRUPT;
}

// Runs a statement that yields one integer or text row; returns the result code.
int queryInt(sqlite3* db, std::string_view sql, long long& out) {
    Statement stmt;
    int rc = stmt.prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
}

int queryText(sqlite3* db, std::string_view sql, std::string& out) {
    Statement stmt;
    int rc = stmt.prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    out = text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
    return SQLITE_OK;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

struct Check {
    PrefsFile::Status status = PrefsFile::Status::ok;
    std::string problem;
};

Check fail(sqlite3* db, int rc, std::string_view what) {
    return {blamesTheFile(rc) ? PrefsFile::Status::unusable : PrefsFile::Status::unavailable,
            std::string(what) + ": " + describe(db, rc)};
}

// Confirms the file is an intact store of this game, creating the table in a
// new (empty) database.
Check checkOrCreateSchema(sqlite3* db) {
    std::string integrity;
    int rc = queryText(db, "PRAGMA integrity_check(1)", integrity);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read the file");
    if (integrity != "ok") return {PrefsFile::Status::unusable, "integrity check failed: " + integrity};

    long long appId = 0;
    long long version = 0;
    long long objects = 0;
    if ((rc = queryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = queryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return fail(db, rc, "cannot read the schema");
    }

    if (appId == 0 && version == 0 && objects == 0) {
        char* message = nullptr;
        rc = sqlite3_exec(db, std::string(createSchema).c_str(), nullptr, nullptr, &message);
        std::string text = message == nullptr ? describe(db, rc) : message;
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            return {blamesTheFile(rc) ? PrefsFile::Status::unusable : PrefsFile::Status::unavailable,
                    "cannot create the table: " + text};
        }
        return {};
    }
    if (appId != applicationId) return {PrefsFile::Status::unusable, "not a store file of this game"};
    if (version != schemaVersion) {
        return {PrefsFile::Status::unusable, "unknown store version " + std::to_string(version)};
    }
    Statement probe;
    rc = probe.prepare(db, "SELECT key, value FROM prefs LIMIT 0");
    if (rc != SQLITE_OK) return {PrefsFile::Status::unusable, "wrong schema: " + describe(db, rc)};
    return {};
}

Check loadRows(sqlite3* db, PrefsTable& table) {
    Statement select;
    int rc = select.prepare(db, "SELECT key, value FROM prefs");
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read the keys");
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = columnText(select.get(), 0);
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
                if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                    log::error("store: key \"" + key + "\" holds " + std::to_string(value) +
                               ", outside the integer range; it reads as absent");
                    break;
                }
                table.load(std::move(key), static_cast<int>(value));
                break;
            }
            case SQLITE_TEXT: table.load(std::move(key), columnText(select.get(), 1)); break;
            default:
                // Left in the file untouched: nothing stored is destroyed on a guess.
                log::error("store: key \"" + key + "\" holds neither an integer nor a text; it reads as absent");
                break;
        }
    }
    if (rc != SQLITE_DONE) return fail(db, rc, "cannot read the keys");
    return {};
}

}  // namespace

struct PrefsFile::Statements {
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement deleteAll;
};

PrefsFile::PrefsFile(sqlite3* db) : db_(db), statements_(std::make_unique<Statements>()) {}

PrefsFile::~PrefsFile() {
    statements_.reset();
    // The last connection to close checkpoints the WAL into the file.
    sqlite3_close_v2(db_);
}

PrefsFile::Opened PrefsFile::open(const std::filesystem::path& path, PrefsTable& table) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ignored);

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    std::unique_ptr<PrefsFile> file(new PrefsFile(db));
    if (rc != SQLITE_OK) {
        // Without a file there is nothing to blame and nothing to move.
        return {existed ? Status::unusable : Status::unavailable, nullptr, "cannot open: " + describe(db, rc)};
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, openBusyTimeoutMs);

    Check check = checkOrCreateSchema(db);
    if (check.status == Status::ok) {
        std::string mode;
        const int walRc = queryText(db, "PRAGMA journal_mode = WAL", mode);
        if (walRc != SQLITE_OK) {
            check = fail(db, walRc, "cannot set the journal");
        } else if (mode != "wal") {
            log::warning("store: the file system refuses WAL; using the " + mode + " journal");
        }
    }
    if (check.status == Status::ok) {
        char* message = nullptr;
        const int syncRc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, &message);
        sqlite3_free(message);
        if (syncRc != SQLITE_OK) check = fail(db, syncRc, "cannot set the sync mode");
        sqlite3_wal_autocheckpoint(db, autoCheckpointPages);
    }
    if (check.status == Status::ok) check = loadRows(db, table);
    std::string error;
    if (check.status == Status::ok && !file->prepareStatements(error)) check = {Status::unusable, error};
    if (check.status != Status::ok) {
        // Closing must not checkpoint a journal into a file about to be moved
        // aside: it stays exactly as it was found, journal beside it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return {check.status, nullptr, check.problem};
    }

    sqlite3_busy_timeout(db, flushBusyTimeoutMs);
    return {Status::ok, std::move(file), {}};
}

bool PrefsFile::prepareStatements(std::string& error) {
    const struct {
        Statement& stmt;
        std::string_view sql;
    } all[] = {
        {statements_->begin, "BEGIN IMMEDIATE"},
        {statements_->commit, "COMMIT"},
        {statements_->rollback, "ROLLBACK"},
        {statements_->upsert,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {statements_->deleteAll, "DELETE FROM prefs"},
    };
    for (const auto& entry : all) {
        const int rc = entry.stmt.prepare(db_, entry.sql);
        if (rc != SQLITE_OK) {
            error = "cannot prepare \"" + std::string(entry.sql) + "\": " + describe(db_, rc);
            return false;
        }
    }
    return true;
}

void PrefsFile::checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means another connection is reading; the next call catches up.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        log::warning("store: checkpoint failed: " + describe(db_, rc));
    }
}

bool PrefsFile::write(const PrefsChanges& changes, std::string& error) {
    if (changes.empty()) return true;
    Statements& s = *statements_;
    int rc = s.begin.run();
    if (rc != SQLITE_DONE) {
        error = "cannot begin: " + describe(db_, rc);
        return false;
    }
    if (changes.clearAll) rc = s.deleteAll.run();
    for (auto it = changes.changes.begin(); rc == SQLITE_DONE && it != changes.changes.end(); ++it) {
        sqlite3_stmt* upsert = s.upsert.get();
        sqlite3_bind_text(upsert, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&it->second)) {
            sqlite3_bind_int64(upsert, 2, *number);
        } else {
            const std::string& text = std::get<std::string>(it->second);
            sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        rc = s.upsert.run();
    }
    if (rc == SQLITE_DONE) rc = s.commit.run();
    if (rc == SQLITE_DONE) return true;

    error = describe(db_, rc);
    // A failed COMMIT (a busy lock) leaves the transaction open; end it so the
    // next flush starts clean and rewrites everything still pending.
    if (sqlite3_get_autocommit(db_) == 0) s.rollback.run();
    return false;
}

}  // namespace platform::store
