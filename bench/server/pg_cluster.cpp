// The benchmark's PostgreSQL cluster (see pg_cluster.h).

#include "pg_cluster.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {
namespace {

// Hands out databases on one PostgreSQL cluster by running administrative SQL over short-lived
// libpq connections. Both public lookups go through adminAddress(), which takes the address from
// the environment or from the start script's output and keeps it after the first success. SQL that
// fails throws from execute(), while nullopt means that no cluster was found. The address handed
// back is the admin one with a dbname parameter appended. startedDir_ is filled only on the script
// path and decides whether the destructor stops the cluster.
std::string withParameter(const std::string& address, const std::string& parameter) {
    return address + (address.find('?') == std::string::npos ? '?' : '&') + parameter;
}

void execute(const std::string& address, const std::string& sql) {
    PGconn* connection = PQconnectdb(address.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the connection that owns the text.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("postgresql: " + message);
    }
    // libpq prints notices to stderr by default, such as the one for DROP DATABASE IF EXISTS on a
    // missing database.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(connection, sql.c_str());
    // This status is for commands that return no rows; a SELECT would end in PGRES_TUPLES_OK and
    // throw below.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!ok) {
        throw std::runtime_error("postgresql: " + message);
    }
}

// The value of `export NAME='value'` in the script's output.
std::string exported(const std::string& output, const std::string& name) {
    const std::string prefix = "export " + name + "='";
    const std::size_t start = output.find(prefix);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t from = start + prefix.size();
    const std::size_t end = output.find('\'', from);
    // An unclosed quote gives the same empty string as a missing variable.
    return end == std::string::npos ? std::string() : output.substr(from, end - from);
}

}  // namespace

PgCluster::~PgCluster() {
    // Empty for a cluster named by the environment, which is therefore left running.
    if (!startedDir_.empty()) {
        const std::string command =
            "RUNNER_TEST_PG_DIR='" + startedDir_ + "' '" RUNNER_SOURCE_DIR "/scripts/test-postgres' stop";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "bench_server: stopping the throwaway cluster failed\n");
        }
    }
}

std::optional<std::string> PgCluster::adminAddress() {
    if (!adminAddress_.empty()) {
        return adminAddress_;
    }
    if (const char* url = std::getenv("RUNNER_TEST_PG_URL"); url != nullptr && *url != '\0') {
        adminAddress_ = url;
        return adminAddress_;
    }
    FILE* script = popen("'" RUNNER_SOURCE_DIR "/scripts/test-postgres' start", "r");
    if (script == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, script) != nullptr) {
        output += buffer;
    }
    if (pclose(script) != 0) {
        return std::nullopt;
    }
    adminAddress_ = exported(output, "RUNNER_TEST_PG_URL");
    // Stored before the address is checked, so a script that printed a directory but no address
    // still gets its stop call.
    startedDir_ = exported(output, "RUNNER_TEST_PG_DIR");
    if (adminAddress_.empty()) {
        return std::nullopt;
    }
    return adminAddress_;
}

std::optional<std::string> PgCluster::freshDatabase(const std::string& name) {
    const std::optional<std::string> admin = adminAddress();
    if (!admin) {
        return std::nullopt;
    }
    // The name is the program's own constant, never input.
    execute(*admin, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    // Sent apart from the DROP: neither statement may run inside a transaction block, and several
    // statements in one PQexec share one.
    execute(*admin, "CREATE DATABASE " + name);
    return withParameter(*admin, "dbname=" + name);
}

std::optional<std::string> PgCluster::database(const std::string& name) {
    const std::optional<std::string> admin = adminAddress();
    if (!admin) {
        return std::nullopt;
    }
    try {
        execute(*admin, "CREATE DATABASE " + name);
    } catch (const std::runtime_error&) {
        // It exists already.
    }
    return withParameter(*admin, "dbname=" + name);
}

}  // namespace bench
