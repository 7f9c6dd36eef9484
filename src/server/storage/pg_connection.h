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

    PgResult run(std::string_view sql, const PgParams& params = {});
    // True once the link to the server is lost; the pool then opens a new one.
    bool broken() const { return PQstatus(connection_) != CONNECTION_OK; }

private:
    [[noreturn]] void fail(const PGresult* result, std::string_view sql) const;

    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

// Runs `body` inside a transaction opened by `begin`, committing at the end and
// rolling back when it throws. A serialisation failure or deadlock runs the whole
// body again (a few times) on the same connection.
template <class Body>
auto pgTransaction(PgConnection& connection, std::string_view begin, Body&& body) {
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        connection.run(begin);
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                connection.run("COMMIT");
                return;
            } else {
                auto result = body();
                connection.run("COMMIT");
                return result;
            }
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
