#pragma once
// runner-server's command line:
//
//   runner-server [serve] [--listen ADDR:PORT] [--db ADDRESS] [--threads N] [--db-connections N]
//                 [--trust-proxy] [--leaderboard-cache-ms N] [--rank-lag-ms N] [--header-timeout-ms N]
//                 [--body-timeout-ms N] [--idle-timeout-s N] [--connections-per-address N]
//                 [--sign-ins-per-name N] [--sign-ins-per-address N] [--creations-per-address N]
//                 [--suggestions-per-address N] [--suggestion-bytes N] [--create]
//   runner-server news set VERSION | news clear | news show   [--db ADDRESS]
//   runner-server suggestions list                            [--db ADDRESS]
//   runner-server account delete NAME | account export NAME   [--db ADDRESS]
//   runner-server check                                       [--db ADDRESS]
//
// ADDRESS is "sqlite:PATH" or a PostgreSQL address ("postgresql://...").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/http/listen_address.h"

namespace server::admin {

enum class Command { serve, newsSet, newsClear, newsShow, suggestionsList, accountDelete, accountExport, check, help };

struct CommandLine {
    Command command = Command::serve;
    std::string argument;  // the version or the account name
    http::ListenAddress listen{"127.0.0.1", 8765};
    std::string database = "sqlite:runner-server.sqlite";
    unsigned threads = 0;
    // Database connections kept open (0: two per core for PostgreSQL, one per
    // core for SQLite's readers): several processes on one machine share it out.
    unsigned databaseConnections = 0;
    bool trustProxy = false;
    // SQLite: make a new, empty database even where one was made before and is now missing.
    bool create = false;
    std::optional<std::int64_t> leaderboardCacheMs;
    // PostgreSQL: how far behind the writes a rank from memory may be (0: always exact).
    std::int64_t rankLagMs = 1000;
    // The transport's deadlines and caps (http_server.h has their defaults).
    std::optional<std::int64_t> headerTimeoutMs;
    std::optional<std::int64_t> bodyTimeoutMs;
    std::optional<unsigned> idleTimeoutSeconds;
    std::optional<unsigned> connectionsPerAddress;
    // The request limits (service_config.h has their defaults and windows).
    std::optional<int> signInsPerName;
    std::optional<int> signInsPerAddress;
    std::optional<int> creationsPerAddress;
    std::optional<int> suggestionsPerAddress;
    std::optional<std::int64_t> suggestionBytes;
};

struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error;  // when commandLine is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
const char* usageText();

}  // namespace server::admin
