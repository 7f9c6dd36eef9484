/*
 * Builds the server from the parsed command line in layers, each given the one before: storage,
 * then the game service, then the HTTP server. The calling thread then does nothing but wait for a
 * stop signal, and takes the layers down in the opposite order. A database that does not open or a
 * server that does not start ends with status 1, an orderly stop with 0.
 */
#include "server/admin/serve.h"

#include <pthread.h>
#include <signal.h>

#include <memory>

#include "server/api/game_service.h"
#include "server/core/log.h"
#include "server/http/http_server.h"
#include "server/storage/storage.h"

namespace server::admin {

int serve(const CommandLine& line) {
    // The stop signals go to this thread alone, by sigwait below; every thread
    // started from here inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Has to come before the storage and the server are made: a thread started earlier would have
    // the signals unblocked, and their default action would end the process without the stop
    // below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-reply must not end the process.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the service and the server, so it is destroyed after both of them.
    std::unique_ptr<storage::Storage> storage;
    try {
        storage::Options options;
        options.log = [](std::string_view message) { log::info(message); };
        options.logError = [](std::string_view message) { log::error(message); };
        options.create = line.create;
        options.rankLag = std::chrono::milliseconds(line.rankLagMs);
        options.connections = line.databaseConnections;
        storage = storage::Storage::open(line.database, options);
    } catch (const storage::Error& e) {
        log::error(std::string("cannot open the database: ") + e.what());
        return 1;
    }

    api::ServiceConfig config;
    // These tests ask whether the option was given, not whether it is non-zero:
    // "--leaderboard-cache-ms 0" does set 0, while leaving the option out keeps the default of
    // ServiceConfig.
    if (line.leaderboardCacheMs) config.leaderboardCache = std::chrono::milliseconds(*line.leaderboardCacheMs);
    if (line.signInsPerName) config.signInLimits.perName = *line.signInsPerName;
    if (line.signInsPerAddress) config.signInLimits.perAddress = *line.signInsPerAddress;
    if (line.creationsPerAddress) config.creationsPerAddress = *line.creationsPerAddress;
    if (line.suggestionsPerAddress) config.suggestionsPerAddress = *line.suggestionsPerAddress;
    // The parser has refused negative numbers, so the cast cannot wrap round to a huge size.
    if (line.suggestionBytes) config.suggestionTotalBytes = static_cast<std::size_t>(*line.suggestionBytes);
    api::GameService service(*storage, config);

    http::Settings settings;
    settings.host = line.listen.host;
    settings.port = line.listen.port;
    settings.threads = line.threads;
    settings.trustProxyHeader = line.trustProxy;
    if (line.headerTimeoutMs) settings.headerTimeout = std::chrono::milliseconds(*line.headerTimeoutMs);
    if (line.bodyTimeoutMs) settings.bodyTimeout = std::chrono::milliseconds(*line.bodyTimeoutMs);
    if (line.idleTimeoutSeconds) settings.idleTimeoutSeconds = *line.idleTimeoutSeconds;
    if (line.connectionsPerAddress) settings.connectionsPerAddress = *line.connectionsPerAddress;
    http::HttpServer server(settings, service);
    if (!server.start()) return 1;
    // Only a warning: the server has already started and keeps running.
    if (!http::isLoopbackHost(settings.host)) {
        log::warning("listening beyond loopback: put a TLS-terminating proxy in front (docs/OPERATIONS.md)");
    }
    log::info("runner-server listening on " + settings.host + ":" + std::to_string(server.port()) + " with " +
              std::string(storage->backend()) + " storage");

    int received = 0;
    // Both signals stay blocked afterwards, so a second Ctrl-C does not cut the stop short.
    sigwait(&stopSignals, &received);
    log::info(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT") +
              ": finishing the requests under way");
    // The server goes first, with ten seconds as its limit, because its requests still need the
    // service.
    server.stop(std::chrono::seconds(10));
    service.stop();
    log::info("stopped");
    return 0;
}

}  // namespace server::admin
