#include "server/api/game_service.h"

#include <algorithm>
#include <ctime>
#include <thread>
#include <string_view>

#include "protocol/endpoints.h"
#include "server/api/form_fields.h"
#include "server/core/log.h"

namespace server::api {
namespace {

std::int64_t systemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

ServiceConfig completed(ServiceConfig config) {
    if (!config.clock) config.clock = systemClock;
    return config;
}

bool hasPath(const http::Request& request, std::string_view path) {
    return request.path.size() == path.size() + 1 && request.path.front() == '/' &&
           std::string_view(request.path).substr(1) == path;
}

std::string_view methodName(protocol::Method method) { return method == protocol::Method::get ? "GET" : "POST"; }

unsigned writerCount(unsigned configured) {
    if (configured != 0) return configured;
    return std::max(16u, 4 * std::max(1u, std::thread::hardware_concurrency()));
}

unsigned readerCount(unsigned configured) {
    if (configured != 0) return configured;
    return std::max(8u, 2 * std::max(1u, std::thread::hardware_concurrency()));
}

// The answer to the failure being handled (called in a catch block): a
// refused request its own status, the storage away 503, anything else 500.
http::Response refusalOfTheFailure(const http::Request& request) {
    try {
        throw;
    } catch (const RequestError& e) {
        return refusal(request, e.status(), e.what());
    } catch (const storage::Unavailable& e) {
        return refusal(request, 503, std::string("storage unavailable: ") + e.what());
    } catch (const storage::Error& e) {
        return refusal(request, 500, std::string("storage: ") + e.what());
    } catch (const std::exception& e) {
        return refusal(request, 500, e.what());
    }
}

}  // namespace

http::Response refusal(const http::Request& request, int status, const std::string& reason) {
    if (status >= 500) {
        log::error(request.method + " " + request.path + " failed: " + reason);
    } else {
        log::warning(request.method + " " + request.path + " refused (" + std::to_string(status) + "): " + reason);
    }
    http::Response response = http::textResponse(status, reason + "\n");
    // The reason of a failure is for the log; the client learns only its kind.
    if (status >= 500) response.body = status == 503 ? "service unavailable, try again later\n" : "internal error\n";
    return response;
}

GameService::GameService(storage::Storage& storage, ServiceConfig config)
    : storage_(storage),
      config_(completed(std::move(config))),
      hasher_(config_.hashCost, config_.hashThreads),
      limits_(storage, config_.signInLimits),
      hashPool_(hasher_.concurrency(),
                config_.hashQueueLimit != 0 ? config_.hashQueueLimit : std::size_t{64} * hasher_.concurrency()),
      writePool_(writerCount(config_.writeThreads), config_.writeQueueLimit),
      readPool_(readerCount(config_.readThreads), config_.readQueueLimit),
      readsElsewhere_(storage.readsLeaveTheProcess()) {}

GameService::~GameService() { stop(); }

void GameService::stop() {
    // The readers first: a sign-in they take up goes on to the hashing threads.
    readPool_.stop();
    hashPool_.stop();
    writePool_.stop();
}

void GameService::handle(const http::Request& request, http::Reply reply) {
    Call call{request, {}, std::move(reply), config_.clock()};
    guarded(call, &GameService::route);
}

void GameService::guarded(Call& call, Route run) {
    try {
        (this->*run)(call);
    } catch (const std::exception&) {
        call.reply(refusalOfTheFailure(call.request));
    }
}

void GameService::route(Call& call) {
    // Where a route runs. A PostgreSQL query holds its thread for the round
    // trip, so the routes that read run on the reader threads there: on a
    // network thread, which serves several connections, the requests of its
    // other connections waited behind it (the rank took 0.3 ms in the server
    // and 2.6 ms at the client, p50 over 64 connections). SQLite reads in this
    // process in a tenth of a millisecond, less than the two hand-overs
    // between threads cost on a busy machine, so they stay on the network
    // thread. The writes run on the writer threads, their session check too.
    // A rank that the process holds in memory is answered on the network
    // thread: a lookup costs less than the hand-over to a reader.
    enum class Runs { onNetworkThread, reading, writing };
    struct Entry {
        std::string_view path;
        protocol::Method method;
        Route run;
        Runs runs;
        AtHand atHand = nullptr;
    };
    namespace ep = protocol::endpoint;
    static const Entry routes[] = {
        {ep::record.path, ep::record.method, &GameService::recordRequest, Runs::reading},
        {ep::writeBack.path, ep::writeBack.method, &GameService::writeBack, Runs::writing},
        {ep::shopWrite.path, ep::shopWrite.method, &GameService::shopWrite, Runs::writing},
        {ep::create.path, ep::create.method, &GameService::create, Runs::reading},
        {ep::nameCheck.path, ep::nameCheck.method, &GameService::nameCheck, Runs::reading},
        {ep::leaderboard.path, ep::leaderboard.method, &GameService::leaderboard, Runs::onNetworkThread},
        {ep::rank.path, ep::rank.method, &GameService::rank, Runs::reading, &GameService::rankInMemory},
        {ep::news.path, ep::news.method, &GameService::news, Runs::reading},
        {ep::suggestion.path, ep::suggestion.method, &GameService::suggestion, Runs::onNetworkThread},
        {"healthz", protocol::Method::get, &GameService::health, Runs::onNetworkThread},
    };
    for (const Entry& entry : routes) {
        if (!hasPath(call.request, entry.path)) continue;
        const std::string_view wanted = methodName(entry.method);
        if (call.request.method != wanted) {
            http::Response response = refusal(call.request, 405, "use " + std::string(wanted));
            response.headers.emplace_back("Allow", std::string(wanted));
            call.reply(std::move(response));
            return;
        }
        if (entry.method == protocol::Method::post) call.form = readForm(call.request.body);
        if (entry.atHand && readsElsewhere_ && (this->*entry.atHand)(call)) return;
        if (entry.runs == Runs::onNetworkThread || (entry.runs == Runs::reading && !readsElsewhere_)) {
            (this->*entry.run)(call);
        } else {
            elsewhere(entry.runs == Runs::reading ? readPool_ : writePool_, call, entry.run);
        }
        return;
    }
    call.reply(http::textResponse(404, "not found\n"));
}

void GameService::elsewhere(auth::WorkPool& pool, Call& call, Route run) {
    // The job outlives the call: it keeps its own copy of the request.
    auto request = std::make_shared<const http::Request>(call.request);
    const bool queued = pool.submit([this, request, form = call.form, reply = call.reply, now = call.now, run]() mutable {
        Call moved{*request, std::move(form), std::move(reply), now};
        guarded(moved, run);
    });
    if (!queued) call.reply(refusal(call.request, 503, "too busy, try again"));
}

bool GameService::inBackground(auth::WorkPool& pool, Call& call, std::function<http::Response()> job) {
    // The job outlives the call: it keeps its own copies of what it needs.
    http::Request request = call.request;
    http::Reply reply = call.reply;
    const bool queued = pool.submit([request = std::move(request), reply, job = std::move(job)] {
        try {
            reply(job());
        } catch (const std::exception&) {
            reply(refusalOfTheFailure(request));
        }
    });
    if (!queued) call.reply(refusal(call.request, 503, "too busy, try again"));
    return queued;
}

}  // namespace server::api
