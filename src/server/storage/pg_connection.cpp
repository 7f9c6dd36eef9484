// PostgreSQL connection wrappers (see pg_connection.h).

#include "server/storage/pg_connection.h"

#include <poll.h>

#include <charconv>
#include <limits>

namespace server::storage {
namespace {

// Wraps one libpq connection: PgParams holds values as text, run() tracks whether a transaction is
// open and hands the statement to runOnce(), which prepares it if new and executes it, and
// PgResult reads the reply. Failed statements end in fail(), which throws PgLinkLost or PgError by
// the connection's state. The prepared names and the transaction flag belong to the current server
// session, so reconnect() resets both.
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

// libpq ends its messages with a newline, and a missing result field comes back as null. Null
// becomes an empty string, which fail() takes as the sign to use the connection's message instead.
std::string trimmed(const char* text) {
    std::string out = text != nullptr ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

}  // namespace

PgParams& PgParams::add(std::int64_t value) {
    values_.emplace_back(std::to_string(value));
    return *this;
}

PgParams& PgParams::add(std::string_view text) {
    values_.emplace_back(std::string(text));
    return *this;
}

PgParams& PgParams::addNull() {
    values_.emplace_back(std::nullopt);
    return *this;
}

std::string PgResult::text(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    const int length = PQgetlength(result_.get(), row, column);
    return std::string(value, static_cast<std::size_t>(length));
}

// from_chars must consume the whole text, so "12" gives 12 while "12.5" stops at the point and
// throws. A NULL reads as an empty string and throws too, so test isNull() first where NULL is
// possible.
std::int64_t PgResult::integer(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    const int length = PQgetlength(result_.get(), row, column);
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(value, value + length, out);
    if (error != std::errc() || end != value + length) {
        throw Error("postgresql: expected an integer in column " + std::to_string(column));
    }
    return out;
}

std::int32_t PgResult::integer32(int row, int column) const {
    const std::int64_t value = integer(row, column);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw Error("postgresql: stored value " + std::to_string(value) + " does not fit a record field");
    }
    return static_cast<std::int32_t>(value);
}

PgConnection::PgConnection(const std::string& address) : connection_(PQconnectdb(address.c_str())) {
    if (connection_ == nullptr) {
        throw Error("postgresql: out of memory opening a connection");
    }
    if (PQstatus(connection_) != CONNECTION_OK) {
        // libpq's message names the host and port, never the password.
        const std::string message = trimmed(PQerrorMessage(connection_));
        // The destructor does not run for a constructor that throws, so the handle is freed here,
        // after its message was copied.
        PQfinish(connection_);
        connection_ = nullptr;
        throw Unavailable("postgresql: cannot connect: " + message);
    }
    // Quiet NOTICE lines (CREATE TABLE IF NOT EXISTS) instead of printing them.
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
    if (connection_ != nullptr) {
        PQfinish(connection_);
    }
}

void PgConnection::fail(const PGresult* result, std::string_view sql) const {
    std::string state;
    std::string message;
    if (result != nullptr) {
        const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        state = code != nullptr ? code : "";
        message = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    }
    if (message.empty()) {
        message = trimmed(PQerrorMessage(connection_));
    }
    // The connection's state decides, not the SQLSTATE: a server ending the session may still send
    // a code, and pgTransaction treats a lost link and a failed statement differently.
    if (PQstatus(connection_) != CONNECTION_OK) {
        throw PgLinkLost("postgresql: the link to the database was lost: " + message + " (in \"" + firstWords(sql) +
                         "\")");
    }
    throw PgError("postgresql: " + message + (state.empty() ? "" : " [" + state + "]") + " (in \"" +
                      firstWords(sql) + "\")",
                  state);
}

bool PgConnection::stale() const {
    if (broken()) {
        return true;
    }
    pollfd entry{PQsocket(connection_), POLLIN, 0};
    // The zero timeout makes this a check that does not wait. An idle connection expects no input,
    // so readable data, a hang-up and a failed poll all count as stale.
    return poll(&entry, 1, 0) != 0;
}

void PgConnection::reconnect() {
    // Prepared statements end with their server session; a name kept here would make runOnce()
    // execute one that the new session does not know.
    prepared_.clear();
    inTransaction_ = false;
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        throw Unavailable("postgresql: cannot connect again: " + trimmed(PQerrorMessage(connection_)));
    }
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

PgResult PgConnection::run(std::string_view sql, const PgParams& params) {
    // Remembered now, since the handler below clears the flag before it decides on a second run.
    const bool outside = !inTransaction_;
    if (sql.starts_with("BEGIN")) {
        inTransaction_ = true;
    } else if (sql == "COMMIT" || sql == "ROLLBACK") {
        inTransaction_ = false;
    }
    try {
        return runOnce(sql, params);
    } catch (const PgLinkLost&) {
        inTransaction_ = false;
        // SELECT ... FOR UPDATE takes row locks, so it is not repeated. The second runOnce() lies
        // outside the try block, so another loss reaches the caller.
        if (!outside || !sql.starts_with("SELECT") || sql.find("FOR UPDATE") != std::string_view::npos) {
            throw;
        }
        reconnect();
        return runOnce(sql, params);
    }
}

void PgConnection::maintain(std::string_view sql) {
    const std::string text(sql);
    PGresult* result = PQexec(connection_, text.c_str());
    const PgResult owned(result);
    if (result == nullptr || PQresultStatus(result) != PGRES_COMMAND_OK) {
        fail(result, sql);
    }
}

PgResult PgConnection::runOnce(std::string_view sql, const PgParams& params) {
    auto found = prepared_.find(std::string(sql));
    if (found == prepared_.end()) {
        std::string name(1, 's');  // appended: GCC 12 warns falsely on "s" + std::string
        // Names count up: s1, s2, s3. Entries are never removed singly, so size() + 1 is unused in
        // this session; a failed prepare records nothing and leaves its number free.
        name += std::to_string(prepared_.size() + 1);
        const std::string text(sql);
        PGresult* result = PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr);
        PgResult owned(result);
        if (result == nullptr || PQresultStatus(result) != PGRES_COMMAND_OK) {
            fail(result, sql);
        }
        found = prepared_.emplace(text, name).first;
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    // These pointers borrow the strings in params, which outlive the call; a null pointer is how
    // libpq takes SQL NULL.
    for (const auto& value : params.values()) {
        values.push_back(value ? value->c_str() : nullptr);
    }
    PGresult* result = PQexecPrepared(connection_, found->second.c_str(), static_cast<int>(values.size()),
                                      values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PgResult owned(result);
        fail(result, sql);
    }
    return PgResult(result);
}

}  // namespace server::storage
