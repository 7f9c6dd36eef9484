// The SQLite backend (see sqlite_storage.h).

#include "server/storage/sqlite_storage.h"

#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "server/storage/connection_pool.h"
#include "server/storage/migrations.h"
#include "server/storage/rank_sql.h"
#include "server/storage/rank_tree.h"
#include "server/storage/record_sql.h"
#include "server/storage/rank_updates.h"
#include "server/storage/sqlite_connection.h"
#include "server/storage/sqlite_rank_writer.h"
#include "server/storage/sqlite_writer.h"
#include "server/storage/storage_common.h"

namespace server::storage {
namespace {

constexpr Dialect dialect = Dialect::sqlite;
// Result columns count from 0, so id to created_at take 0 to 3 and the first record field is
// column 4. It must follow any change to the column list of selectAccount.
constexpr int recordFirstColumn = 4;  // after id, name, country, created_at

// The SQL texts that depend on the record's field list, put together once. Parameter numbers here
// and the bind calls in SqliteStorage have to agree.
struct Statements {
    std::string insertAccount;
    std::string selectAccount;
    std::string updateAccount;
    std::string leaderboard;
    std::string rankByName = rankByNameSql(dialect);

    Statements() {
        const std::string columns = recordColumns();
        // Parameters 1 to 4 are name, country, password hash and creation time, and the record
        // fields follow from 5. A taken name makes the insert do nothing and return no row, which
        // is how insertAccount tells it from a created account.
        insertAccount = "INSERT INTO accounts (name, country, password_hash, created_at, " + columns +
                        ") VALUES (" + parameterList(dialect, 1, 4 + static_cast<int>(fieldCount)) +
                        ") ON CONFLICT (name) DO NOTHING RETURNING id";
        selectAccount = "SELECT id, name, country, created_at, " + columns + " FROM accounts WHERE name = ?1";
        // The fields take parameters 1 to fieldCount, so the id comes right after them as
        // fieldCount + 1.
        updateAccount = "UPDATE accounts SET " + recordAssignments(dialect, 1) + " WHERE id = " +
                        parameter(dialect, static_cast<int>(fieldCount) + 1);
        // The id breaks ties: of two accounts with the same distance and score, id 3 is listed
        // before id 7.
        leaderboard =
            "SELECT name, country, distance, score FROM accounts ORDER BY distance DESC, score DESC, id LIMIT ?1";
    }
};

// A function-local static is built on the first call, and C++ makes that first call thread-safe,
// so request threads can share the texts without a lock.
const Statements& statements() {
    static const Statements built;
    return built;
}

// The columns are in the order of RankedAccount's members, as rankedByName reads them.
constexpr const char* selectRankedByName = "SELECT id, distance, score FROM accounts WHERE name = ?1";
constexpr const char* newsKey = "news_version";
constexpr const char* suggestionBytesKey = "suggestion_bytes";

// Which file a path names: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Empty when stat fails for whatever reason, not only when the file is absent; writer() then
// refuses the write.
std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

// Leaves a note beside the database that openSqliteStorage later takes as proof that a database
// was made here. A failure is only logged, because the database itself works without the marker.
void writeMarker(const std::filesystem::path& file, const std::function<void(std::string_view)>& log) {
    const std::filesystem::path marker = creationMarker(file);
    std::ofstream out(marker);
    out << "runner-server made the database " << file.filename().string() << " in this folder at unix time "
        << std::time(nullptr) << ".\nIf that file is missing, restore it from a backup; runner-server starts with an "
        << "empty one only with --create.\n";
    // Closing flushes the buffered text, so a full disk may show up only here; the stream is
    // therefore tested after the close.
    out.close();
    if (!out && log) {
        log("sqlite: cannot write the marker " + marker.string() + ": a deleted database would not be noticed");
    }
}

// Sends changes through one SqliteWriter and reads through a pool of connections. Each change to
// an account's existence, distance or score updates the rank tree in the same write, so the
// accounts and rank_nodes tables move together. Names that cannot be stored are answered like
// unknown names, without a query.
class SqliteStorage final : public Storage {
public:
    // The writer opens first and so creates a new file before the pool can open it. With no
    // connection count given, one reader per hardware thread is used; hardware_concurrency may
    // return 0, hence the minimum of 1. The pool's factory copies `file`, so it does not depend on
    // the caller's path staying alive.
    SqliteStorage(const std::filesystem::path& file, const Options& options)
        : file_(file),
          log_(options.logError),
          writer_(std::make_unique<SqliteWriter>(file, options.log, options.sqliteWalRestartPages)),
          readers_(options.connections != 0 ? options.connections : std::max(1U, std::thread::hardware_concurrency()),
                   [file] { return std::make_unique<SqliteConnection>(file); }) {
        migrate(options);
        // Taken only now because a new file does not exist before the writer has opened it. Later
        // writes are compared with this identity.
        const std::optional<FileIdentity> identity = identityOf(file);
        if (!identity) {
            throw Error("the database file " + file.string() + " cannot be found after opening it");
        }
        identity_ = *identity;
        // Written after the migrations succeeded, so a first start that fails in them leaves no
        // marker. An existing database without a marker gets one here too.
        if (!std::filesystem::exists(creationMarker(file))) {
            writeMarker(file, log_);
        }
    }

    std::string_view backend() const override { return "sqlite"; }
    bool readsLeaveTheProcess() const override { return false; }

    bool healthy() override {
        try {
            // A write, not a read: a database that can no longer be written (a
            // file made read-only, a full disk, a file gone) is not healthy.
            writer().write([&](SqliteConnection& w) {
                w.prepare(
                     "INSERT INTO settings (key, value) VALUES ('health_check', ?1) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
                    .bind(1, std::to_string(std::time(nullptr)))
                    .run();
            });
            return true;
        } catch (const Error& e) {
            if (log_) {
                log_(std::string("sqlite: health check failed: ") + e.what());
            }
            return false;
        }
    }

    // Joins two checks into one text: SQLite's own check of the file, whose "ok" line is left out,
    // and a comparison of the stored rank rows with the accounts.
    std::string checkIntegrity() override {
        std::string problems;
        auto reader = readers_.acquire();
        {
            auto st = reader->prepare("PRAGMA integrity_check");
            while (st.step()) {
                const std::string line = st.text(0);
                if (line != "ok") {
                    problems += "sqlite: " + line + "; ";
                }
            }
        }
        std::vector<RankedAccount> accounts;
        std::vector<std::pair<RankNode, std::int64_t>> rows;
        // Both queries run in one read transaction and so see the same snapshot. Without it, a
        // write committed between them would look like a tree out of step with the accounts.
        sqliteTransaction(*reader, false, [&] {
            auto st = reader->prepare("SELECT id, distance, score FROM accounts");
            while (st.step()) {
                accounts.push_back({st.integer(0), st.integer32(1), st.integer32(2)});
            }
            auto tree = reader->prepare("SELECT block, level, prefix, n FROM rank_nodes");
            while (tree.step()) {
                rows.push_back({RankNode{tree.integer(0), static_cast<int>(tree.integer(1)), tree.integer(2)},
                                tree.integer(3)});
            }
        });
        return problems + compareRankTree(accounts, rows);
    }

    // The texts are checked before the writer is involved. If the name is taken, `arrived` stays
    // empty and the tree update has nothing to count.
    CreateResult createAccount(const NewAccount& account) override {
        requireNewAccount(account);
        return writer().write([&](SqliteConnection& w) {
            std::vector<RankedAccount> arrived;
            const CreateResult result = insertAccount(w, account, arrived);
            SqliteRankWriter tree(w);
            updateRankTree(tree, {}, arrived);
            return result;
        });
    }

    // All accounts are checked before the first insert, and names already taken are skipped, also
    // when the same name comes twice in the list. The result counts only the accounts really
    // created.
    std::size_t importAccounts(std::span<const NewAccount> accounts) override {
        for (const NewAccount& account : accounts) {
            requireNewAccount(account);
        }
        return writer().write([&](SqliteConnection& w) {
            std::vector<RankedAccount> arrived;
            for (const NewAccount& account : accounts) {
                insertAccount(w, account, arrived);
            }
            SqliteRankWriter tree(w);
            // One update after all inserts, because group members are read from the accounts
            // table. If two new accounts share an otherwise empty place, the group goes from 0 to
            // 2, and its id levels are built from the table, which already holds both.
            updateRankTree(tree, {}, arrived);
            const std::size_t created = arrived.size();
            return created;
        });
    }

    std::optional<Account> findAccount(std::string_view name) override {
        if (unstorable(name)) {
            return std::nullopt;
        }
        // The connection is declared before the statement, so the statement is destroyed first: it
        // is reset while this thread still holds the connection, and only then does the connection
        // go back. The other reads keep the same order.
        auto reader = readers_.acquire();
        auto st = reader->prepare(statements().selectAccount);
        st.bind(1, name);
        if (!st.step()) {
            return std::nullopt;
        }
        Account account;
        account.id = st.integer(0);
        account.name = st.text(1);
        account.country = st.text(2);
        account.createdAt = st.integer(3);
        for (std::size_t i = 0; i < fieldCount; ++i) {
            // integer32 throws when a stored value does not fit 32 bits, so a damaged row gives an
            // error instead of a cut-off number.
            account.record.values[i] = st.integer32(recordFirstColumn + static_cast<int>(i));
        }
        return account;
    }

    std::optional<Credentials> credentials(std::string_view name) override {
        if (unstorable(name)) {
            return std::nullopt;
        }
        auto reader = readers_.acquire();
        auto st = reader->prepare("SELECT id, password_hash FROM accounts WHERE name = ?1");
        st.bind(1, name);
        if (!st.step()) {
            return std::nullopt;
        }
        return Credentials{st.integer(0), st.text(1)};
    }

    // Returns false only when no account has the name; an update that changes nothing still
    // returns true. The old place is read first, since the tree needs it to take the account out
    // of its former group.
    bool updateFields(std::string_view name, std::span<const FieldValue> values) override {
        if (unstorable(name)) {
            return false;
        }
        return writer().write([&](SqliteConnection& w) {
            const std::optional<RankedAccount> old = rankedByName(w, name);
            if (!old) {
                return false;
            }
            {
                auto st = w.prepare(statements().updateAccount);
                const auto fields = fieldsToWrite(values);
                for (std::size_t i = 0; i < fieldCount; ++i) {
                    const int index = static_cast<int>(i) + 1;
                    if (fields[i].first) {
                        st.bind(index, std::int64_t{fields[i].second});
                    } else {
                        // NULL makes the COALESCE in the update keep the column's present value,
                        // so one prepared statement serves every combination of fields.
                        st.bindNull(index);
                    }
                }
                st.bind(static_cast<int>(fieldCount) + 1, old->id);
                st.run();
            }
            const auto [distance, score] = distanceAndScoreAfter(old->distance, old->score, values);
            // Other fields do not affect the order, so the tree is left alone unless distance or
            // score changed. A move passes the same id twice, once with its old place and once
            // with its new one.
            if (distance != old->distance || score != old->score) {
                const RankedAccount moved{old->id, distance, score};
                SqliteRankWriter tree(w);
                updateRankTree(tree, std::span(&*old, 1), std::span(&moved, 1));
            }
            return true;
        });
    }

    bool deleteAccount(std::string_view name) override {
        if (unstorable(name)) {
            return false;
        }
        return writer().write([&](SqliteConnection& w) {
            const std::optional<RankedAccount> old = rankedByName(w, name);
            if (!old) {
                return false;
            }
            // Sessions go first, so that no session row points to a missing account at any moment;
            // foreign keys are switched on for these connections.
            w.prepare("DELETE FROM sessions WHERE account_id = ?1").bind(1, old->id).run();
            w.prepare("DELETE FROM accounts WHERE id = ?1").bind(1, old->id).run();
            SqliteRankWriter tree(w);
            // The tree update follows the delete because it may read the remaining members. When
            // one of two tied accounts goes, the group falls from 2 to 1 and its id levels are
            // dropped.
            updateRankTree(tree, std::span(&*old, 1), {});
            return true;
        });
    }

    std::size_t accountCount() override {
        auto reader = readers_.acquire();
        auto st = reader->prepare("SELECT COUNT(*) FROM accounts");
        // COUNT gives exactly one row even for an empty table, so the result of step() needs no
        // test.
        st.step();
        return static_cast<std::size_t>(st.integer(0));
    }

    void createSession(std::int64_t accountId, std::string_view tokenHash, std::int64_t expiresAt,
                       std::int64_t now) override {
        requireStorableText(tokenHash, "session token hash");
        writer().write([&](SqliteConnection& w) {
            // Each new session also clears out the expired ones, which keeps the table from
            // filling with them. A session ends at the very second of expires_at, matching the
            // strict comparison in sessionValid.
            w.prepare("DELETE FROM sessions WHERE expires_at <= ?1").bind(1, now).run();
            w.prepare("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES (?1, ?2, ?3)")
                .bind(1, tokenHash)
                .bind(2, accountId)
                .bind(3, expiresAt)
                .run();
        });
    }

    // The token must belong to the named account: a live token of another account finds no row in
    // the join.
    bool sessionValid(std::string_view name, std::string_view tokenHash, std::int64_t now) override {
        if (unstorable(name) || unstorable(tokenHash)) {
            return false;
        }
        auto reader = readers_.acquire();
        auto st = reader->prepare(
            "SELECT 1 FROM sessions JOIN accounts ON accounts.id = sessions.account_id "
            "WHERE sessions.token_hash = ?1 AND accounts.name = ?2 AND sessions.expires_at > ?3");
        st.bind(1, tokenHash).bind(2, name).bind(3, now);
        return st.step();
    }

    // Counts failures in a window that starts with the first one and is not extended by later
    // ones. With a window of 60, a failure at 1000 expires at 1060: one at 1059 adds to the count,
    // one at 1060 starts again at 1.
    int noteFailedSignIn(std::string_view key, std::int64_t now, std::int64_t windowSeconds) override {
        requireStorableText(key, "sign-in counter key");
        return writer().write([&](SqliteConnection& w) {
            // The expired rows must go before the insert. The conflict branch only raises the
            // count and keeps expires_at, so an old row would otherwise go on counting with a
            // window already over.
            w.prepare("DELETE FROM sign_in_failures WHERE expires_at <= ?1").bind(1, now).run();
            auto st = w.prepare(
                "INSERT INTO sign_in_failures (key, count, expires_at) VALUES (?1, 1, ?2) "
                "ON CONFLICT (key) DO UPDATE SET count = count + 1 RETURNING count");
            st.bind(1, key).bind(2, now + windowSeconds);
            st.step();
            const int count = static_cast<int>(st.integer(0));
            // Runs the statement to its end after the returned row has been read.
            st.run();
            return count;
        });
    }

    // Expired rows may still be in the table, so the time is tested here as well and such a row
    // counts as 0.
    int failedSignIns(std::string_view key, std::int64_t now) override {
        if (unstorable(key)) {
            return 0;
        }
        auto reader = readers_.acquire();
        auto st = reader->prepare("SELECT count FROM sign_in_failures WHERE key = ?1 AND expires_at > ?2");
        st.bind(1, key).bind(2, now);
        return st.step() ? static_cast<int>(st.integer(0)) : 0;
    }

    void clearFailedSignIns(std::string_view key) override {
        if (unstorable(key)) {
            return;
        }
        writer().write([&](SqliteConnection& w) { w.prepare("DELETE FROM sign_in_failures WHERE key = ?1").bind(1, key).run(); });
    }

    // Two passes: first every limit is looked at, then every key is counted. A refusal by one
    // limit therefore uses up nothing on the others. With a limit of 5, a count of 4 is let
    // through and becomes 5, and the next attempt is refused.
    bool takeAttempts(std::span<const AttemptLimit> limits, std::int64_t now) override {
        for (const AttemptLimit& limit : limits) {
            requireStorableText(limit.key, "attempt counter key");
        }
        // The one writer runs this whole, so nothing comes between the look and the count.
        return writer().write([&](SqliteConnection& w) {
            for (const AttemptLimit& limit : limits) {
                auto st = w.prepare("SELECT count FROM sign_in_failures WHERE key = ?1 AND expires_at > ?2");
                st.bind(1, std::string_view(limit.key)).bind(2, now);
                if (st.step() && st.integer(0) >= limit.limit) return false;
            }
            for (const AttemptLimit& limit : limits) {
                // An expired row is started afresh in place: with now = 100, a row with count 7
                // and expiry 100 becomes count 1 with a new expiry. Both CASE tests see the row as
                // it was before the update, so setting one column does not affect the other. A
                // live row keeps its expiry.
                w.prepare(
                     "INSERT INTO sign_in_failures (key, count, expires_at) VALUES (?1, 1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET "
                     "count = CASE WHEN expires_at <= ?3 THEN 1 ELSE count + 1 END, "
                     "expires_at = CASE WHEN expires_at <= ?3 THEN excluded.expires_at ELSE expires_at END")
                    .bind(1, std::string_view(limit.key))
                    .bind(2, now + limit.windowSeconds)
                    .bind(3, now)
                    .run();
            }
            return true;
        });
    }

    // Takes back one attempt counted by takeAttempts. The conditions leave expired rows alone and
    // stop the count at 0, and a key without a row is no error.
    void returnAttempt(std::string_view key, std::int64_t now) override {
        if (unstorable(key)) {
            return;
        }
        writer().write([&](SqliteConnection& w) {
            w.prepare("UPDATE sign_in_failures SET count = count - 1 WHERE key = ?1 AND expires_at > ?2 AND count > 0")
                .bind(1, key)
                .bind(2, now)
                .run();
        });
    }

    std::vector<LeaderboardRow> leaderboard(std::size_t limit) override {
        auto reader = readers_.acquire();
        auto st = reader->prepare(statements().leaderboard);
        st.bind(1, static_cast<std::int64_t>(limit));
        std::vector<LeaderboardRow> rows;
        while (st.step()) {
            rows.push_back({st.text(0), st.text(1), st.integer32(2), st.integer32(3)});
        }
        return rows;
    }

    // Empty when the query gives no row for the name. The place is worked out inside the SQL, so
    // no accounts are read into memory here.
    std::optional<std::int64_t> rank(std::string_view name) override {
        if (unstorable(name)) {
            return std::nullopt;
        }
        auto reader = readers_.acquire();
        auto st = reader->prepare(statements().rankByName);
        st.bind(1, name);
        if (!st.step()) {
            return std::nullopt;
        }
        return st.integer(0);
    }

    std::optional<std::string> newsVersion() override {
        auto reader = readers_.acquire();
        auto st = reader->prepare("SELECT value FROM settings WHERE key = ?1");
        st.bind(1, std::string_view(newsKey));
        if (!st.step()) {
            return std::nullopt;
        }
        return st.text(0);
    }

    // No version deletes the row, so newsVersion() returns nothing afterwards. An empty text is
    // different: it is stored and read back as a version.
    void setNewsVersion(std::optional<std::string_view> version) override {
        if (version) {
            requireStorableText(*version, "news version");
        }
        writer().write([&](SqliteConnection& w) {
            if (version) {
                w.prepare(
                        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
                    .bind(1, std::string_view(newsKey))
                    .bind(2, *version)
                    .run();
            } else {
                w.prepare("DELETE FROM settings WHERE key = ?1").bind(1, std::string_view(newsKey)).run();
            }
        });
    }

    // Refuses a suggestion that would take the stored texts and names past the limit. The running
    // total is kept in settings, so the table need not be summed on each call, and it is written
    // together with the suggestion so the two stay in step.
    bool addSuggestion(const Suggestion& suggestion, std::size_t maxTotalBytes) override {
        if (suggestion.name) {
            requireStorableText(*suggestion.name, "suggestion name");
        }
        requireStorableText(suggestion.text, "suggestion");
        // Sizes are in bytes, not characters, which is why the SQL sum casts to BLOB before taking
        // the length: "é" counts as 2 in UTF-8.
        const auto size = static_cast<std::int64_t>(suggestion.text.size() + suggestion.name.value_or("").size());
        return writer().write([&](SqliteConnection& w) {
            std::int64_t total = 0;
            {
                auto kept = w.prepare("SELECT CAST(value AS INTEGER) FROM settings WHERE key = ?1");
                kept.bind(1, std::string_view(suggestionBytesKey));
                if (kept.step()) {
                    total = kept.integer(0);
                } else {
                    // First use (or the count was dropped): counted once from the table.
                    auto counted = w.prepare(
                        "SELECT COALESCE(SUM(length(CAST(text AS BLOB)) + COALESCE(length(CAST(name AS BLOB)), 0)), 0) "
                        "FROM suggestions");
                    counted.step();
                    total = counted.integer(0);
                }
            }
            // Reaching the limit exactly is allowed: with 90 bytes kept and a limit of 100, 10
            // more fit and 11 do not. SIZE_MAX means no limit and needs its own test, since as a
            // signed 64-bit number it would be -1 and refuse everything.
            if (maxTotalBytes != SIZE_MAX && total + size > static_cast<std::int64_t>(maxTotalBytes)) return false;
            auto st = w.prepare("INSERT INTO suggestions (name, text, created_at) VALUES (?1, ?2, ?3)");
            if (suggestion.name) {
                st.bind(1, std::string_view(*suggestion.name));
            } else {
                st.bindNull(1);
            }
            st.bind(2, std::string_view(suggestion.text)).bind(3, suggestion.time).run();
            w.prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value")
                .bind(1, std::string_view(suggestionBytesKey))
                .bind(2, std::to_string(total + size))
                .run();
            return true;
        });
    }

    std::vector<Suggestion> suggestions() override {
        auto reader = readers_.acquire();
        auto st = reader->prepare("SELECT name, text, created_at FROM suggestions ORDER BY id");
        std::vector<Suggestion> out;
        while (st.step()) {
            Suggestion suggestion;
            // text() returns an empty string for NULL, so the test is needed to keep a suggestion
            // without a name apart from one with an empty name.
            if (!st.isNull(0)) {
                suggestion.name = st.text(0);
            }
            suggestion.text = st.text(1);
            suggestion.time = st.integer(2);
            out.push_back(std::move(suggestion));
        }
        return out;
    }

private:

    static void requireNewAccount(const NewAccount& account) {
        requireStorableText(account.name, "name");
        requireStorableText(account.country, "country");
        requireStorableText(account.passwordHash, "password hash");
    }

    // Inside the write transaction; a created account joins `arrived`.
    static CreateResult insertAccount(SqliteConnection& w, const NewAccount& account,
                                      std::vector<RankedAccount>& arrived) {
        // The statement's RETURNING row carries the new id. Parameters 1 to 4 are bound by hand
        // and the record fields from 5 on, in Field order, as insertAccount's SQL lists them.
        auto st = w.prepare(statements().insertAccount);
        st.bind(1, std::string_view(account.name))
            .bind(2, std::string_view(account.country))
            .bind(3, std::string_view(account.passwordHash))
            .bind(4, account.createdAt);
        for (std::size_t i = 0; i < fieldCount; ++i) {
            st.bind(5 + static_cast<int>(i), std::int64_t{account.record.values[i]});
        }
        if (!st.step()) {
            return CreateResult{CreateResult::Status::taken, 0};
        }
        const std::int64_t id = st.integer(0);
        st.run();
        arrived.push_back({id, account.record[Field::distance], account.record[Field::score]});
        return CreateResult{CreateResult::Status::created, id};
    }

    // The writing methods call this on the writer's connection, inside the write, so the place
    // they read is the one they then change.
    static std::optional<RankedAccount> rankedByName(SqliteConnection& connection, std::string_view name) {
        auto st = connection.prepare(selectRankedByName);
        st.bind(1, name);
        if (!st.step()) {
            return std::nullopt;
        }
        return RankedAccount{st.integer(0), st.integer32(1), st.integer32(2)};
    }

    // Brings the schema up to date in a single write. It uses writer_ directly, because writer()
    // compares with an identity the constructor has not yet taken.
    void migrate(const Options& options) {
        writer_->write([&](SqliteConnection& w) {
            w.execute(
                "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
            std::int64_t current = 0;
            {
                // A new database has an empty table, where MAX is NULL, so it counts as version 0
                // and gets all migrations.
                auto st = w.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
                st.step();
                current = st.integer(0);
            }
            // A newer schema may hold things this server does not know, so opening stops before
            // any migration runs.
            if (current > latestSchemaVersion()) {
                throw Error("the database's schema version " + std::to_string(current) +
                            " is newer than this server's " + std::to_string(latestSchemaVersion()) +
                            "; refusing to touch it");
            }
            // Versions up to the current one are skipped: at version 3 with five migrations, only
            // 4 and 5 run. The list has to be in ascending order, as each is applied in the order
            // it comes. The version row goes in after its statements, within the same write.
            for (const Migration& migration : migrations()) {
                if (migration.version <= current) {
                    continue;
                }
                for (std::string_view sql : migration.statements(dialect)) {
                    w.execute(sql);
                }
                w.prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?1, ?2)")
                    .bind(1, std::int64_t{migration.version})
                    .bind(2, static_cast<std::int64_t>(std::time(nullptr)))
                    .run();
                if (options.log) {
                    options.log("sqlite: applied schema migration " + std::to_string(migration.version) + " (" +
                                std::string(migration.summary) + ")");
                }
            }
        });
    }

    // The writer, once the file at the path is known to be still the one open.
    SqliteWriter& writer() {
        // A deleted file stays usable on Unix while it is open, so writes would seem to succeed
        // and be lost once the server stops. Looking at the path before each write turns that into
        // an error.
        const std::optional<FileIdentity> now = identityOf(file_);
        if (!now || *now != identity_) {
            const std::string what = "the database file " + file_.string() +
                                     (now ? " was replaced" : " was deleted") +
                                     " while the server ran: writes are refused until it is restored and the "
                                     "server restarted";
            // exchange returns the old value, so only the first thread to notice logs the message;
            // every refused write still throws.
            if (!vanished_.exchange(true) && log_) {
                log_("sqlite: " + what);
            }
            throw Unavailable(what);
        }
        return *writer_;
    }

    std::filesystem::path file_;
    std::function<void(std::string_view)> log_;
    FileIdentity identity_;
    // Atomic because several request threads can find the file missing at once.
    std::atomic<bool> vanished_{false};
    // Declared before readers_, so it is opened first and closed last: members are built in this
    // order and destroyed in reverse.
    std::unique_ptr<SqliteWriter> writer_;
    ConnectionPool<SqliteConnection> readers_;
};

}  // namespace

std::filesystem::path creationMarker(const std::filesystem::path& file) {
    // Appends to the whole name instead of replacing the extension: game.db gives game.db.created.
    return std::filesystem::path(file.string() + ".created");
}

// The test comes before opening, because opening creates a missing file and would hide the loss
// behind an empty database. No file and no marker means a first start, which goes ahead; a marker
// without its file needs options.create.
std::unique_ptr<Storage> openSqliteStorage(const std::filesystem::path& file, const Options& options) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && std::filesystem::exists(creationMarker(file), error) &&
        !options.create) {
        throw Error("the database file " + file.string() + " is missing, but " + creationMarker(file).string() +
                    " shows that one was made there: restore it from a backup, or start with --create to begin "
                    "an empty one");
    }
    return std::make_unique<SqliteStorage>(file, options);
}

}  // namespace server::storage
