#pragma once
// One PostgreSQL connection (libpq) of the server with its prepared statements.
//
// Every statement is prepared on first use on this connection (PQprepare) and
// then run with PQexecPrepared: values travel as parameters, never inside SQL.
// Failures throw PgError with the server's primary message and SQLSTATE only; the
// detail line is left out, since it can echo stored values such as a token hash.

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/storage/storage.h"

namespace server::storage {

class PgError : public Error {
public:
    PgError(const std::string& message, std::string sqlState) : Error(message), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }
    // A serialisation failure or deadlock: the transaction may simply be run again.
    bool retryable() const { return sqlState_ == "40001" || sqlState_ == "40P01"; }

private:
    std::string sqlState_;
};

// The link to the database went (a restart, a network fault): the HTTP layer
// answers 503. What was under way did not commit, except perhaps a COMMIT itself.
class PgLinkLost : public Unavailable {
public:
    using Unavailable::Unavailable;
};

// Parameters in libpq's text form.
class PgParams {
public:
    PgParams& add(std::int64_t value);
    PgParams& add(std::string_view text);  // the caller has refused NUL characters
    PgParams& addNull();
    std::size_t size() const { return values_.size(); }
    const std::vector<std::optional<std::string>>& values() const { return values_; }

private:
    std::vector<std::optional<std::string>> values_;
};

class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result, &PQclear) {}
    int rows() const { return PQntuples(result_.get()); }
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    std::int32_t integer32(int row, int column) const;

private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

class PgConnection {
public:
    explicit PgConnection(const std::string& address);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement. A read outside a transaction whose link turns out to
    // be lost is run again once on a new link (a read changes nothing, so
    // running it twice is harmless); anything else throws PgLinkLost.
    PgResult run(std::string_view sql, const PgParams& params = {});
    // Runs a maintenance statement that cannot be prepared (VACUUM), outside any
    // transaction and without parameters. Not run again on a new link.
    void maintain(std::string_view sql);
    // True once the link to the server is lost; the pool then opens a new one.
    bool broken() const { return PQstatus(connection_) != CONNECTION_OK; }
    // True for an idle connection that the server has written to or closed: the
    // server only does that to say it is going away (a restart, a terminated
    // backend), so the connection is not handed out again.
    bool stale() const;
    // Opens the link again (same address); throws Unavailable when it cannot.
    void reconnect();

private:
    PgResult runOnce(std::string_view sql, const PgParams& params);
    [[noreturn]] void fail(const PGresult* result, std::string_view sql) const;

    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
    bool inTransaction_ = false;
};

// Runs `body` inside a transaction opened by `begin`, committing at the end and
// rolling back when it throws. A serialisation failure or deadlock runs the whole
// body again (a few times) on the same connection. A link lost before the
// COMMIT was sent runs it again once on a new link: the database dropped the
// transaction with the link, so nothing of it happened. A link lost during the
// COMMIT is not retried, since the commit may have happened.
template <class Body>
auto pgTransaction(PgConnection& connection, std::string_view begin, Body&& body) {
    constexpr int attempts = 5;
    bool reconnected = false;
    for (int attempt = 1;; ++attempt) {
        bool committing = false;
        try {
            connection.run(begin);
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                committing = true;
                connection.run("COMMIT");
                return;
            } else {
                auto result = body();
                committing = true;
                connection.run("COMMIT");
                return result;
            }
        } catch (const PgLinkLost&) {
            if (committing || reconnected) {
                throw;
            }
            reconnected = true;
            connection.reconnect();
            --attempt;
        } catch (const PgError& error) {
            if (!connection.broken()) {
                try {
                    connection.run("ROLLBACK");
                } catch (const Error&) {
                    // The link may have gone meanwhile; the pool will notice.
                }
            }
            if (!error.retryable() || attempt == attempts || connection.broken()) {
                throw;
            }
        } catch (...) {
            if (!connection.broken()) {
                try {
                    connection.run("ROLLBACK");
                } catch (const Error&) {
                }
            }
            throw;
        }
    }
}

}  // namespace server::storage
