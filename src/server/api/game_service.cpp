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
      writePool_(writerCount(config_.writeThreads), config_.writeQueueLimit) {}

GameService::~GameService() { stop(); }

void GameService::stop() {
    hashPool_.stop();
    writePool_.stop();
}

void GameService::handle(const http::Request& request, http::Reply reply) {
    Call call{request, {}, std::move(reply), config_.clock()};
    try {
        route(call);
    } catch (const RequestError& e) {
        call.reply(refusal(request, e.status(), e.what()));
    } catch (const storage::Unavailable& e) {
        call.reply(refusal(request, 503, std::string("storage unavailable: ") + e.what()));
    } catch (const storage::Error& e) {
        call.reply(refusal(request, 500, std::string("storage: ") + e.what()));
    } catch (const std::exception& e) {
        call.reply(refusal(request, 500, e.what()));
    }
}

void GameService::route(Call& call) {
    using Route = void (GameService::*)(Call&);
    struct Entry {
        std::string_view path;
        protocol::Method method;
        Route run;
    };
    namespace ep = protocol::endpoint;
    static const Entry routes[] = {
        {ep::record.path, ep::record.method, &GameService::recordRequest},
        {ep::writeBack.path, ep::writeBack.method, &GameService::writeBack},
        {ep::shopWrite.path, ep::shopWrite.method, &GameService::shopWrite},
        {ep::create.path, ep::create.method, &GameService::create},
        {ep::nameCheck.path, ep::nameCheck.method, &GameService::nameCheck},
        {ep::leaderboard.path, ep::leaderboard.method, &GameService::leaderboard},
        {ep::rank.path, ep::rank.method, &GameService::rank},
        {ep::news.path, ep::news.method, &GameService::news},
        {ep::suggestion.path, ep::suggestion.method, &GameService::suggestion},
        {"healthz", protocol::Method::get, &GameService::health},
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
        (this->*entry.run)(call);
        return;
    }
    call.reply(http::textResponse(404, "not found\n"));
}

bool GameService::inBackground(auth::WorkPool& pool, Call& call, std::function<http::Response()> job) {
    // The job outlives the call: it keeps its own copies of what it needs.
    http::Request request = call.request;
    http::Reply reply = call.reply;
    const bool queued = pool.submit([request = std::move(request), reply, job = std::move(job)] {
        try {
            reply(job());
        } catch (const RequestError& e) {
            reply(refusal(request, e.status(), e.what()));
        } catch (const storage::Unavailable& e) {
            reply(refusal(request, 503, std::string("storage unavailable: ") + e.what()));
        } catch (const storage::Error& e) {
            reply(refusal(request, 500, std::string("storage: ") + e.what()));
        } catch (const std::exception& e) {
            reply(refusal(request, 500, e.what()));
        }
    });
    if (!queued) call.reply(refusal(call.request, 503, "too busy, try again"));
    return queued;
}

}  // namespace server::api
