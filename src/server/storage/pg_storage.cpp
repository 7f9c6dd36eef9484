// The PostgreSQL backend (see pg_storage.h).

#include "server/storage/pg_storage.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "server/storage/connection_pool.h"
#include "server/storage/migrations.h"
#include "server/storage/pg_arrays.h"
#include "server/storage/pg_connection.h"
#include "server/storage/pg_rank_folder.h"
#include "server/storage/pg_rank_mirror.h"
#include "server/storage/pg_rank_writer.h"
#include "server/storage/rank_updates.h"
#include "server/storage/rank_sql.h"
#include "server/storage/rank_tree.h"
#include "server/storage/record_sql.h"
#include "server/storage/storage_common.h"

namespace server::storage {
namespace {

constexpr Dialect dialect = Dialect::postgresql;
constexpr int recordFirstColumn = 4;  // after id, name, country, created_at
constexpr std::string_view beginWrite = "BEGIN";
constexpr std::string_view beginSnapshot = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
// Serialises the migrations of server processes that start together.
constexpr std::int64_t migrationLockId = 0x72756e6e6572;  // "runner"
constexpr const char* newsKey = "news_version";
constexpr const char* suggestionBytesKey = "suggestion_bytes";

struct Statements {
    std::string insertAccount;
    std::string importAccounts;
    std::string selectAccount;
    std::string updateAccount;
    std::string deleteAccount;
    std::string rankByName = rankByNameSql(dialect, true);

    Statements() {
        const std::string columns = recordColumns();
        const int fields = static_cast<int>(fieldCount);
        // A new account is owed to the rank tree (pg_rank_folder.h), in the same statement.
        insertAccount = "WITH made AS (INSERT INTO accounts (name, country, password_hash, created_at, " + columns +
                        ") VALUES (" + parameterList(dialect, 1, 4 + fields) +
                        ") ON CONFLICT (name) DO NOTHING RETURNING id), owed AS (INSERT INTO rank_pending "
                        "(account_id) SELECT id FROM made) SELECT id FROM made";
        importAccounts = "INSERT INTO accounts (name, country, password_hash, created_at, " + columns +
                         ") SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::bigint[]";
        for (int i = 0; i < fields; ++i) {
            importAccounts += ", " + parameter(dialect, 5 + i) + "::integer[]";
        }
        importAccounts += ") ON CONFLICT (name) DO NOTHING RETURNING id, distance, score, name";
        selectAccount = "SELECT id, name, country, created_at, " + columns + " FROM accounts WHERE name = $1";
        // The old distance and points come from the locked row before the write
        // (a data-modifying WITH part does not change what the others see).
        // A write that moves the account owes the tree its move: one row of
        // rank_pending, and no lock on anything the other writers share.
        updateAccount = "WITH old AS (SELECT id AS old_id, distance AS old_distance, score AS old_score "
                        "FROM accounts WHERE name = " +
                        parameter(dialect, fields + 1) + " FOR UPDATE), changed AS (UPDATE accounts SET " +
                        recordAssignments(dialect, 1) +
                        " FROM old WHERE accounts.id = old.old_id RETURNING accounts.id AS id, accounts.distance AS "
                        "distance, accounts.score AS score), owed AS (INSERT INTO rank_pending (account_id) "
                        "SELECT changed.id FROM changed, old WHERE changed.distance <> old.old_distance OR "
                        "changed.score <> old.old_score) SELECT old_id FROM old";
        deleteAccount = "WITH gone AS (DELETE FROM accounts WHERE name = $1 RETURNING id), owed AS (INSERT INTO "
                        "rank_pending (account_id) SELECT id FROM gone) SELECT id FROM gone";
    }
};

const Statements& statements() {
    static const Statements built;
    return built;
}

// Each PostgreSQL connection is a server process that spends much of a request
// waiting (network, locks, the commit's WAL flush), so a pool of twice the cores
// keeps the database busy; several server processes share max_connections.
std::size_t defaultConnections() {
    return 2 * std::size_t{std::max(1U, std::thread::hardware_concurrency())};
}

// Tells the rank mirror of a write that may move its account once the write
// is over, committed or not: a failed COMMIT's outcome is unknown.
class NotedWrite {
public:
    NotedWrite(PgRankMirror* mirror, std::string_view name) : mirror_(mirror), name_(name) {}
    ~NotedWrite() {
        if (mirror_) mirror_->noteWrite(name_);
    }
    NotedWrite(const NotedWrite&) = delete;
    NotedWrite& operator=(const NotedWrite&) = delete;

private:
    PgRankMirror* mirror_;
    std::string_view name_;
};

class PgStorage final : public Storage {
    // Runs a write transaction (declared first: its return type is deduced).
    template <class Body>
    auto write(Body&& body) {
        auto connection = pool_.acquire();
        return pgTransaction(*connection, beginWrite, [&] { return body(*connection); });
    }

public:
    PgStorage(std::string address, const Options& options)
        : logError_(options.logError),
          address_(address),
          pool_(options.connections != 0 ? options.connections : defaultConnections(),
                [address] { return std::make_unique<PgConnection>(address); }),
          log_(options.log) {
        migrate(options);
        folder_ = std::thread([this] { foldLoop(); });
        if (options.rankLag.count() > 0) {
            mirror_ = std::make_unique<PgRankMirror>(options.rankLag);
            mirrorThread_ = std::thread([this] { mirrorLoop(); });
        }
    }

    ~PgStorage() override {
        {
            const std::lock_guard lock(folderMutex_);
            stopping_ = true;
        }
        folderWake_.notify_all();
        folder_.join();
        if (mirrorThread_.joinable()) mirrorThread_.join();
    }
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;

    std::string_view backend() const override { return "postgresql"; }
    bool readsLeaveTheProcess() const override { return true; }

    bool healthy() override {
        try {
            // A write, not a read: a database that answers but cannot commit
            // (a full disk, a read-only standby) is not healthy.
            auto connection = pool_.acquire();
            connection->run(
                "INSERT INTO settings (key, value) VALUES ('health_check', $1) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                PgParams().add(std::to_string(std::time(nullptr))));
            return true;
        } catch (const Error& e) {
            if (logError_) {
                logError_(std::string("postgresql: health check failed: ") + e.what());
            }
            return false;
        }
    }

    std::string checkIntegrity() override {
        auto connection = pool_.acquire();
        // What is owed to the tree is folded first; what other processes write
        // meanwhile stays owed, and the snapshot below tells it apart.
        while (foldPendingRanks(*connection, true) > 0) {
        }
        return pgTransaction(*connection, beginSnapshot, [&] {
            // Every account is where `ranked` places it, or owed to the tree.
            const PgResult astray = connection->run(
                "SELECT COUNT(*) FROM accounts AS a FULL JOIN ranked AS r ON r.account_id = a.id "
                "WHERE (a.id IS NULL OR r.account_id IS NULL OR a.distance <> r.distance OR a.score <> r.score) "
                "AND COALESCE(a.id, r.account_id) NOT IN (SELECT account_id FROM rank_pending)");
            if (astray.integer(0, 0) != 0) {
                return std::to_string(astray.integer(0, 0)) +
                       " account(s) counted by the rank tree at another place than their own, with no change owed";
            }
            // The tree against the places it counts.
            const PgResult accounts = connection->run("SELECT account_id, distance, score FROM ranked");
            std::vector<RankedAccount> ranked;
            ranked.reserve(static_cast<std::size_t>(accounts.rows()));
            for (int row = 0; row < accounts.rows(); ++row) {
                ranked.push_back({accounts.integer(row, 0), accounts.integer32(row, 1), accounts.integer32(row, 2)});
            }
            const PgResult tree = connection->run("SELECT block, level, prefix, n FROM rank_nodes");
            std::vector<std::pair<RankNode, std::int64_t>> rows;
            for (int row = 0; row < tree.rows(); ++row) {
                rows.push_back({RankNode{tree.integer(row, 0), static_cast<int>(tree.integer(row, 1)),
                                         tree.integer(row, 2)},
                                tree.integer(row, 3)});
            }
            return compareRankTree(ranked, rows);
        });
    }

    CreateResult createAccount(const NewAccount& account) override {
        requireNewAccount(account);
        const NotedWrite noted(mirror_.get(), account.name);
        return write([&](PgConnection& connection) {
            PgParams params;
            params.add(account.name).add(account.country).add(account.passwordHash).add(account.createdAt);
            for (std::int32_t value : account.record.values) {
                params.add(std::int64_t{value});
            }
            const PgResult inserted = connection.run(statements().insertAccount, params);
            if (inserted.rows() == 0) {
                return CreateResult{CreateResult::Status::taken, 0};
            }
            return CreateResult{CreateResult::Status::created, inserted.integer(0, 0)};
        });
    }

    std::size_t importAccounts(std::span<const NewAccount> accounts) override {
        for (const NewAccount& account : accounts) {
            requireNewAccount(account);
        }
        if (accounts.empty()) {
            return 0;
        }
        std::vector<PgArray> columns(4 + fieldCount);
        for (const NewAccount& account : accounts) {
            columns[0].add(std::string_view(account.name));
            columns[1].add(std::string_view(account.country));
            columns[2].add(std::string_view(account.passwordHash));
            columns[3].add(account.createdAt);
            for (std::size_t i = 0; i < fieldCount; ++i) {
                columns[4 + i].add(std::int64_t{account.record.values[i]});
            }
        }
        PgParams params;
        for (const PgArray& column : columns) {
            params.add(std::string_view(column.literal()));
        }
        return write([&](PgConnection& connection) {
            // Many accounts at once go into the tree directly, as the folder would
            // put them, holding its lock so that the tree still has one writer.
            connection.run(pgRankFoldLock(true));
            const PgResult inserted = connection.run(statements().importAccounts, params);
            std::vector<RankedAccount> arrived;
            std::vector<RankMove> logged;
            arrived.reserve(static_cast<std::size_t>(inserted.rows()));
            logged.reserve(static_cast<std::size_t>(inserted.rows()));
            PgArray ids, distances, scores;
            for (int row = 0; row < inserted.rows(); ++row) {
                arrived.push_back({inserted.integer(row, 0), inserted.integer32(row, 1), inserted.integer32(row, 2)});
                logged.push_back({arrived.back().id, inserted.text(row, 3), std::nullopt,
                                  RankPlace{arrived.back().distance, arrived.back().score}});
                ids.add(arrived.back().id);
                distances.add(std::int64_t{arrived.back().distance});
                scores.add(std::int64_t{arrived.back().score});
            }
            connection.run(
                "INSERT INTO ranked (account_id, distance, score) "
                "SELECT * FROM unnest($1::bigint[], $2::integer[], $3::integer[])",
                PgParams()
                    .add(std::string_view(ids.literal()))
                    .add(std::string_view(distances.literal()))
                    .add(std::string_view(scores.literal())));
            PgRankWriter tree(connection);
            updateRankTree(tree, {}, arrived);
            logRankFold(connection, logged);
            return static_cast<std::size_t>(inserted.rows());
        });
    }

    std::optional<Account> findAccount(std::string_view name) override {
        if (unstorable(name)) {
            return std::nullopt;
        }
        auto connection = pool_.acquire();
        const PgResult found = connection->run(statements().selectAccount, PgParams().add(name));
        if (found.rows() == 0) {
            return std::nullopt;
        }
        Account account;
        account.id = found.integer(0, 0);
        account.name = found.text(0, 1);
        account.country = found.text(0, 2);
        account.createdAt = found.integer(0, 3);
        for (std::size_t i = 0; i < fieldCount; ++i) {
            account.record.values[i] = found.integer32(0, recordFirstColumn + static_cast<int>(i));
        }
        return account;
    }

    std::optional<Credentials> credentials(std::string_view name) override {
        if (unstorable(name)) {
            return std::nullopt;
        }
        auto connection = pool_.acquire();
        const PgResult found =
            connection->run("SELECT id, password_hash FROM accounts WHERE name = $1", PgParams().add(name));
        if (found.rows() == 0) {
            return std::nullopt;
        }
        return Credentials{found.integer(0, 0), found.text(0, 1)};
    }

    bool updateFields(std::string_view name, std::span<const FieldValue> values) override {
        if (unstorable(name)) {
            return false;
        }
        const NotedWrite noted(mirror_.get(), name);
        return write([&](PgConnection& connection) {
            PgParams params;
            for (const auto& [present, value] : fieldsToWrite(values)) {
                if (present) {
                    params.add(std::int64_t{value});
                } else {
                    params.addNull();
                }
            }
            params.add(name);
            // One round trip locks the row, writes the new values and, when the
            // account moved, owes the tree its move.
            return connection.run(statements().updateAccount, params).rows() != 0;
        });
    }

    bool deleteAccount(std::string_view name) override {
        if (unstorable(name)) {
            return false;
        }
        const NotedWrite noted(mirror_.get(), name);
        return write([&](PgConnection& connection) {
            return connection.run(statements().deleteAccount, PgParams().add(name)).rows() != 0;
        });
    }

    std::size_t accountCount() override {
        auto connection = pool_.acquire();
        return static_cast<std::size_t>(connection->run("SELECT COUNT(*) FROM accounts").integer(0, 0));
    }

    void createSession(std::int64_t accountId, std::string_view tokenHash, std::int64_t expiresAt,
                       std::int64_t now) override {
        requireStorableText(tokenHash, "session token hash");
        write([&](PgConnection& connection) {
            connection.run("DELETE FROM sessions WHERE expires_at <= $1", PgParams().add(now));
            connection.run("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, $2, $3)",
                           PgParams().add(tokenHash).add(accountId).add(expiresAt));
        });
    }

    bool sessionValid(std::string_view name, std::string_view tokenHash, std::int64_t now) override {
        if (unstorable(name) || unstorable(tokenHash)) {
            return false;
        }
        auto connection = pool_.acquire();
        return connection
                   ->run("SELECT 1 FROM sessions JOIN accounts ON accounts.id = sessions.account_id "
                         "WHERE sessions.token_hash = $1 AND accounts.name = $2 AND sessions.expires_at > $3",
                         PgParams().add(tokenHash).add(name).add(now))
                   .rows() > 0;
    }

    int noteFailedSignIn(std::string_view key, std::int64_t now, std::int64_t windowSeconds) override {
        requireStorableText(key, "sign-in counter key");
        return write([&](PgConnection& connection) {
            connection.run("DELETE FROM sign_in_failures WHERE expires_at <= $1", PgParams().add(now));
            const PgResult counted = connection.run(
                "INSERT INTO sign_in_failures (key, count, expires_at) VALUES ($1, 1, $2) "
                "ON CONFLICT (key) DO UPDATE SET count = sign_in_failures.count + 1 RETURNING count",
                PgParams().add(key).add(now + windowSeconds));
            return static_cast<int>(counted.integer(0, 0));
        });
    }

    int failedSignIns(std::string_view key, std::int64_t now) override {
        if (unstorable(key)) {
            return 0;
        }
        auto connection = pool_.acquire();
        const PgResult found = connection->run(
            "SELECT count FROM sign_in_failures WHERE key = $1 AND expires_at > $2", PgParams().add(key).add(now));
        return found.rows() > 0 ? static_cast<int>(found.integer(0, 0)) : 0;
    }

    void clearFailedSignIns(std::string_view key) override {
        if (unstorable(key)) {
            return;
        }
        auto connection = pool_.acquire();
        connection->run("DELETE FROM sign_in_failures WHERE key = $1", PgParams().add(key));
    }

    bool takeAttempts(std::span<const AttemptLimit> limits, std::int64_t now) override {
        for (const AttemptLimit& limit : limits) {
            requireStorableText(limit.key, "attempt counter key");
        }
        // Rows locked in key order, so that two takes of the same keys never deadlock.
        std::vector<const AttemptLimit*> ordered;
        for (const AttemptLimit& limit : limits) ordered.push_back(&limit);
        std::sort(ordered.begin(), ordered.end(), [](const AttemptLimit* a, const AttemptLimit* b) { return a->key < b->key; });
        return write([&](PgConnection& connection) {
            bool within = true;
            for (const AttemptLimit* limit : ordered) {
                // Locks the key's row (made, or its passed window started over, at 0)
                // and reads its count; nobody else's take of this key runs meanwhile.
                const PgResult counted = connection.run(
                    "INSERT INTO sign_in_failures (key, count, expires_at) VALUES ($1, 0, $2) "
                    "ON CONFLICT (key) DO UPDATE SET "
                    "count = CASE WHEN sign_in_failures.expires_at <= $3 THEN 0 ELSE sign_in_failures.count END, "
                    "expires_at = CASE WHEN sign_in_failures.expires_at <= $3 THEN excluded.expires_at "
                    "ELSE sign_in_failures.expires_at END "
                    "RETURNING count",
                    PgParams().add(std::string_view(limit->key)).add(now + limit->windowSeconds).add(now));
                if (counted.integer(0, 0) >= limit->limit) within = false;
            }
            if (!within) return false;
            for (const AttemptLimit* limit : ordered) {
                connection.run("UPDATE sign_in_failures SET count = count + 1 WHERE key = $1",
                               PgParams().add(std::string_view(limit->key)));
            }
            return true;
        });
    }

    void returnAttempt(std::string_view key, std::int64_t now) override {
        if (unstorable(key)) {
            return;
        }
        auto connection = pool_.acquire();
        connection->run(
            "UPDATE sign_in_failures SET count = count - 1 WHERE key = $1 AND expires_at > $2 AND count > 0",
            PgParams().add(key).add(now));
    }

    std::vector<LeaderboardRow> leaderboard(std::size_t limit) override {
        auto connection = pool_.acquire();
        const PgResult found = connection->run(
            "SELECT name, country, distance, score FROM accounts ORDER BY distance DESC, score DESC, id LIMIT $1",
            PgParams().add(static_cast<std::int64_t>(limit)));
        std::vector<LeaderboardRow> rows;
        rows.reserve(static_cast<std::size_t>(found.rows()));
        for (int row = 0; row < found.rows(); ++row) {
            rows.push_back({found.text(row, 0), found.text(row, 1), found.integer32(row, 2), found.integer32(row, 3)});
        }
        return rows;
    }

    std::optional<std::int64_t> rank(std::string_view name) override {
        if (unstorable(name)) {
            return std::nullopt;
        }
        if (const std::optional<std::int64_t> rank = rankInMemory(name)) return rank;
        auto connection = pool_.acquire();
        const PgResult found = connection->run(statements().rankByName, PgParams().add(name));
        if (found.rows() == 0) {
            return std::nullopt;
        }
        return found.integer(0, 0);
    }

    std::optional<std::int64_t> rankInMemory(std::string_view name) override {
        if (!mirror_ || unstorable(name)) return std::nullopt;
        return mirror_->rank(name);
    }

    std::optional<std::string> newsVersion() override {
        auto connection = pool_.acquire();
        const PgResult found =
            connection->run("SELECT value FROM settings WHERE key = $1", PgParams().add(std::string_view(newsKey)));
        if (found.rows() == 0) {
            return std::nullopt;
        }
        return found.text(0, 0);
    }

    void setNewsVersion(std::optional<std::string_view> version) override {
        if (version) {
            requireStorableText(*version, "news version");
        }
        auto connection = pool_.acquire();
        if (version) {
            connection->run(
                "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = "
                "excluded.value",
                PgParams().add(std::string_view(newsKey)).add(*version));
        } else {
            connection->run("DELETE FROM settings WHERE key = $1", PgParams().add(std::string_view(newsKey)));
        }
    }

    bool addSuggestion(const Suggestion& suggestion, std::size_t maxTotalBytes) override {
        if (suggestion.name) {
            requireStorableText(*suggestion.name, "suggestion name");
        }
        requireStorableText(suggestion.text, "suggestion");
        const auto size = static_cast<std::int64_t>(suggestion.text.size() + suggestion.name.value_or("").size());
        return write([&](PgConnection& connection) {
            // The running total's row, made on first use; its lock orders the
            // suggestions of every server process.
            connection.run(
                "INSERT INTO settings (key, value) SELECT $1, COALESCE(SUM(octet_length(text) + "
                "COALESCE(octet_length(name), 0)), 0)::text FROM suggestions ON CONFLICT (key) DO NOTHING",
                PgParams().add(std::string_view(suggestionBytesKey)));
            const std::int64_t total =
                connection.run("SELECT value::bigint FROM settings WHERE key = $1 FOR UPDATE",
                               PgParams().add(std::string_view(suggestionBytesKey)))
                    .integer(0, 0);
            if (maxTotalBytes != SIZE_MAX && total + size > static_cast<std::int64_t>(maxTotalBytes)) return false;
            PgParams params;
            if (suggestion.name) {
                params.add(std::string_view(*suggestion.name));
            } else {
                params.addNull();
            }
            params.add(std::string_view(suggestion.text)).add(suggestion.time);
            connection.run("INSERT INTO suggestions (name, text, created_at) VALUES ($1, $2, $3)", params);
            connection.run("UPDATE settings SET value = $2 WHERE key = $1",
                           PgParams().add(std::string_view(suggestionBytesKey)).add(std::to_string(total + size)));
            return true;
        });
    }

    std::vector<Suggestion> suggestions() override {
        auto connection = pool_.acquire();
        const PgResult found = connection->run("SELECT name, text, created_at FROM suggestions ORDER BY id");
        std::vector<Suggestion> out;
        for (int row = 0; row < found.rows(); ++row) {
            Suggestion suggestion;
            if (!found.isNull(row, 0)) {
                suggestion.name = found.text(row, 0);
            }
            suggestion.text = found.text(row, 1);
            suggestion.time = found.integer(row, 2);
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

    void migrate(const Options& options) {
        auto connection = pool_.acquire();
        pgTransaction(*connection, beginWrite, [&] {
            connection->run("SELECT pg_advisory_xact_lock($1)", PgParams().add(migrationLockId));
            connection->run(
                "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT "
                "NULL)");
            const std::int64_t current =
                connection->run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations").integer(0, 0);
            if (current > latestSchemaVersion()) {
                throw Error("the database's schema version " + std::to_string(current) +
                            " is newer than this server's " + std::to_string(latestSchemaVersion()) +
                            "; refusing to touch it");
            }
            for (const Migration& migration : migrations()) {
                if (migration.version <= current) {
                    continue;
                }
                for (std::string_view sql : migration.statements(dialect)) {
                    connection->run(sql);
                }
                connection->run("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                                PgParams()
                                    .add(std::int64_t{migration.version})
                                    .add(static_cast<std::int64_t>(std::time(nullptr))));
                if (options.log) {
                    options.log("postgresql: applied schema migration " + std::to_string(migration.version) + " (" +
                                std::string(migration.summary) + ")");
                }
            }
        });
    }

    // Folds what the writes owe the rank tree, every pgRankFoldInterval, until
    // the storage closes. A failed fold is logged once and tried again; the
    // writes keep being acknowledged and the ranks stay exact meanwhile.
    void foldLoop() {
        constexpr auto vacuumInterval = std::chrono::milliseconds(250);
        auto lastVacuum = std::chrono::steady_clock::now() - vacuumInterval;
        bool failing = false;
        std::unique_lock lock(folderMutex_);
        while (!stopping_) {
            folderWake_.wait_for(lock, pgRankFoldInterval, [this] { return stopping_; });
            if (stopping_) {
                break;
            }
            lock.unlock();
            try {
                PgConnection& connection = ownLink(folderConnection_);
                constexpr std::size_t batch = 20000;
                std::size_t folded = 0;
                for (std::size_t taken = batch; taken == batch;) {
                    taken = foldPendingRanks(connection, false, batch);
                    folded += taken;
                }
                // Every rank reads rank_pending, and every fold leaves its rows
                // dead. Autovacuum looks at a table once a minute at most, by
                // when a stream of write-backs has left a few hundred thousand
                // dead rows there and a rank took a few hundred milliseconds.
                // So the folder vacuums it after its folds, four times a second
                // at most: a small table, a millisecond or two. Without giving
                // the emptied pages back to the file system: for that, VACUUM
                // waits up to 5 s for a moment with no rank reading the table,
                // which under load never comes, and no fold ran meanwhile.
                const auto now = std::chrono::steady_clock::now();
                if (folded > 0 && now - lastVacuum >= vacuumInterval) {
                    connection.maintain("VACUUM (SKIP_LOCKED, TRUNCATE false) rank_pending");
                    lastVacuum = now;
                }
                failing = false;
            } catch (const Unavailable&) {
                // The database is away: the requests and /healthz say so already.
                failing = true;
            } catch (const Error& e) {
                if (!failing && logError_) {
                    logError_(std::string("postgresql: folding the rank tree failed (retrying): ") + e.what());
                }
                failing = true;
            }
            lock.lock();
        }
    }

    // Keeps the rank mirror within its lag, every fold interval, until the
    // storage closes. A failed round is logged once; meanwhile the mirror falls
    // behind and the database answers the ranks.
    void mirrorLoop() {
        std::unique_ptr<PgConnection> connection;
        bool failing = false;
        std::unique_lock lock(folderMutex_);
        while (!stopping_) {
            folderWake_.wait_for(lock, pgRankFoldInterval, [this] { return stopping_; });
            if (stopping_) break;
            lock.unlock();
            try {
                const int loadsBefore = mirror_->loads();
                mirror_->refresh(ownLink(connection));
                if (mirror_->loads() != loadsBefore && log_) {
                    log_("postgresql: the rank order is in memory (ranks at most " +
                         std::to_string(mirror_->maxLag().count()) + " ms behind the writes)");
                }
                failing = false;
            } catch (const Unavailable&) {
                connection.reset();
                failing = true;
            } catch (const std::exception& e) {
                // A database error, or memory short for the order: the ranks go
                // to the database meanwhile, and the next round tries again.
                if (!failing && logError_) {
                    logError_(std::string("postgresql: following the rank tree's folds failed (retrying): ") +
                              e.what());
                }
                connection.reset();
                failing = true;
            }
            lock.lock();
        }
    }

    // A background thread's own link, opened again once the database has let
    // it go. From the pool, the folder's each round would first queue for a
    // connection behind the requests (up to 64 at once for 30 connections), and
    // every round it misses grows the owed rows that each rank reads.
    PgConnection& ownLink(std::unique_ptr<PgConnection>& link) const {
        if (link && link->stale()) link.reset();
        if (!link) link = std::make_unique<PgConnection>(address_);
        return *link;
    }

    std::function<void(std::string_view)> logError_;
    std::string address_;
    ConnectionPool<PgConnection> pool_;
    std::unique_ptr<PgConnection> folderConnection_;  // the folder thread's alone
    std::mutex folderMutex_;
    std::condition_variable folderWake_;
    bool stopping_ = false;
    std::thread folder_;
    std::function<void(std::string_view)> log_;
    std::unique_ptr<PgRankMirror> mirror_;  // none: every rank asks the database
    std::thread mirrorThread_;
};

}  // namespace

std::unique_ptr<Storage> openPostgresStorage(const std::string& address, const Options& options) {
    return std::make_unique<PgStorage>(address, options);
}

}  // namespace server::storage
