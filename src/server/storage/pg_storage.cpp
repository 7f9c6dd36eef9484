// The PostgreSQL backend (see pg_storage.h).

#include "server/storage/pg_storage.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "server/storage/connection_pool.h"
#include "server/storage/migrations.h"
#include "server/storage/pg_arrays.h"
#include "server/storage/pg_connection.h"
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
    std::string rankByName = rankByNameSql(dialect);

    Statements() {
        const std::string columns = recordColumns();
        const int fields = static_cast<int>(fieldCount);
        insertAccount = "INSERT INTO accounts (name, country, password_hash, created_at, " + columns + ") VALUES (" +
                        parameterList(dialect, 1, 4 + fields) + ") ON CONFLICT (name) DO NOTHING RETURNING id";
        importAccounts = "INSERT INTO accounts (name, country, password_hash, created_at, " + columns +
                         ") SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::bigint[]";
        for (int i = 0; i < fields; ++i) {
            importAccounts += ", " + parameter(dialect, 5 + i) + "::integer[]";
        }
        importAccounts += ") ON CONFLICT (name) DO NOTHING RETURNING id, distance, score";
        selectAccount = "SELECT id, name, country, created_at, " + columns + " FROM accounts WHERE name = $1";
        // The old distance and points come from the locked row before the write
        // (a data-modifying WITH part does not change what the others see).
        updateAccount = "WITH old AS (SELECT id AS old_id, distance AS old_distance, score AS old_score "
                        "FROM accounts WHERE name = " +
                        parameter(dialect, fields + 1) + " FOR UPDATE), changed AS (UPDATE accounts SET " +
                        recordAssignments(dialect, 1) +
                        " FROM old WHERE accounts.id = old.old_id RETURNING accounts.id) "
                        "SELECT old_id, old_distance, old_score FROM old";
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
          pool_(options.connections != 0 ? options.connections : defaultConnections(),
                [address] { return std::make_unique<PgConnection>(address); }) {
        migrate(options);
    }

    std::string_view backend() const override { return "postgresql"; }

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
        return pgTransaction(*connection, beginSnapshot, [&] {
            const PgResult accounts = connection->run("SELECT id, distance, score FROM accounts");
            std::vector<RankedAccount> ranked;
            ranked.reserve(static_cast<std::size_t>(accounts.rows()));
            for (int row = 0; row < accounts.rows(); ++row) {
                ranked.push_back({accounts.integer(row, 0), accounts.integer32(row, 1), accounts.integer32(row, 2)});
            }
            // A node's count is the sum of its stripes (pg_rank_writer.h).
            const PgResult tree = connection->run(
                "SELECT block, level, prefix, SUM(n)::bigint FROM rank_nodes GROUP BY block, level, prefix "
                "HAVING SUM(n) <> 0");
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
            const std::int64_t id = inserted.integer(0, 0);
            const RankedAccount arrived{id, account.record[Field::distance], account.record[Field::score]};
            PgRankWriter tree(connection);
            updateRankTree(tree, {}, std::span(&arrived, 1));
            return CreateResult{CreateResult::Status::created, id};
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
            const PgResult inserted = connection.run(statements().importAccounts, params);
            std::vector<RankedAccount> arrived;
            arrived.reserve(static_cast<std::size_t>(inserted.rows()));
            for (int row = 0; row < inserted.rows(); ++row) {
                arrived.push_back({inserted.integer(row, 0), inserted.integer32(row, 1), inserted.integer32(row, 2)});
            }
            PgRankWriter tree(connection);
            updateRankTree(tree, {}, arrived);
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
            // One round trip locks the row, reads the values it had and writes the new ones.
            const PgResult old = connection.run(statements().updateAccount, params);
            if (old.rows() == 0) {
                return false;
            }
            const std::int64_t id = old.integer(0, 0);
            const std::int32_t oldDistance = old.integer32(0, 1);
            const std::int32_t oldScore = old.integer32(0, 2);
            const auto [distance, score] = distanceAndScoreAfter(oldDistance, oldScore, values);
            if (distance != oldDistance || score != oldScore) {
                const RankedAccount left{id, oldDistance, oldScore};
                const RankedAccount arrived{id, distance, score};
                PgRankWriter tree(connection);
                updateRankTree(tree, std::span(&left, 1), std::span(&arrived, 1));
            }
            return true;
        });
    }

    bool deleteAccount(std::string_view name) override {
        if (unstorable(name)) {
            return false;
        }
        return write([&](PgConnection& connection) {
            const PgResult old = connection.run(
                "DELETE FROM accounts WHERE name = $1 RETURNING id, distance, score", PgParams().add(name));
            if (old.rows() == 0) {
                return false;
            }
            const RankedAccount left{old.integer(0, 0), old.integer32(0, 1), old.integer32(0, 2)};
            PgRankWriter tree(connection);
            updateRankTree(tree, std::span(&left, 1), {});
            return true;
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
        auto connection = pool_.acquire();
        const PgResult found = connection->run(statements().rankByName, PgParams().add(name));
        if (found.rows() == 0) {
            return std::nullopt;
        }
        return found.integer(0, 0);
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

    std::function<void(std::string_view)> logError_;
    ConnectionPool<PgConnection> pool_;
};

}  // namespace

std::unique_ptr<Storage> openPostgresStorage(const std::string& address, const Options& options) {
    return std::make_unique<PgStorage>(address, options);
}

}  // namespace server::storage
