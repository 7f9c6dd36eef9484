#pragma once
// The game's endpoints on top of the storage: sign-in and record download,
// write-backs, creation and name check, leaderboard, rank, news, suggestions
// and /healthz. See docs/PROTOCOL.md for each endpoint as built.
//
// Network threads read requests and send replies, and answer what needs no
// database (the cached leaderboard, /healthz, a rank the storage holds in
// memory) and, over SQLite, what only reads it. Over PostgreSQL the routes that
// read run on a pool of reader threads; the
// writes (write-backs, shop writes, suggestions) on a pool of writer threads
// that mostly wait for their commit to reach the disk; the two that hash a
// password (sign-in, creation) go on to a pool of hashing threads, one per core.
// Either way the network thread is free at once for the other connections it
// serves.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/form.h"
#include "server/api/service_config.h"
#include "server/auth/password_hasher.h"
#include "server/auth/sign_in_limits.h"
#include "server/auth/work_pool.h"
#include "server/http/http_types.h"
#include "server/storage/storage.h"

namespace server::api {

class GameService : public http::Handler {
public:
    GameService(storage::Storage& storage, ServiceConfig config);
    ~GameService() override;
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    void handle(const http::Request& request, http::Reply reply) override;

    // Finishes the hashing jobs under way and refuses new ones. Call after the
    // HTTP server stopped taking requests.
    void stop();

    // Password hashes and verifications done so far (for tests and monitoring).
    std::uint64_t passwordWork() const { return hasher_.workDone(); }

private:
    // One request on its way through a route.
    struct Call {
        const http::Request& request;
        protocol::Form form;
        http::Reply reply;
        std::int64_t now = 0;
    };

    using Route = void (GameService::*)(Call&);
    // Answers the call at once, on the network thread, when it can without
    // waiting for the database; false: the route must run.
    using AtHand = bool (GameService::*)(Call&);
    void route(Call& call);
    // Runs `run` for the call; its RequestError or storage failure becomes the reply.
    void guarded(Call& call, Route run);
    // Runs `run` for the call on a thread of `pool` (503 at once when its queue is full).
    void elsewhere(auth::WorkPool& pool, Call& call, Route run);
    // Runs `job` on a thread of `pool`; its RequestError or storage failure
    // becomes the reply. 503 at once when the pool's queue is full (false).
    bool inBackground(auth::WorkPool& pool, Call& call, std::function<http::Response()> job);

    // record_routes.cpp
    void recordRequest(Call& call);
    void signIn(Call& call);
    void download(Call& call);
    void writeBack(Call& call);
    void shopWrite(Call& call);
    void writeFields(Call& call, std::string name, std::vector<storage::FieldValue> values);
    std::string authorisedName(const Call& call);
    // account_routes.cpp
    void create(Call& call);
    void nameCheck(Call& call);
    std::string startSession(std::int64_t accountId, std::int64_t now);
    // board_routes.cpp
    void leaderboard(Call& call);
    void rank(Call& call);
    bool rankInMemory(Call& call);
    void news(Call& call);
    void suggestion(Call& call);
    void health(Call& call);

    storage::Storage& storage_;
    ServiceConfig config_;
    auth::PasswordHasher hasher_;
    auth::SignInLimits limits_;
    auth::WorkPool hashPool_;
    auth::WorkPool writePool_;
    auth::WorkPool readPool_;
    // The routes that read run on readPool_ (for a database in another process).
    const bool readsElsewhere_;

    struct LeaderboardCache {
        std::mutex mutex;
        std::shared_ptr<const std::string> text;
        std::chrono::steady_clock::time_point builtAt;
    } leaderboardCache_;
    // /healthz asks the database (a write) at most once a second, and one probe
    // at a time: the others meanwhile get the last answer. (Every probe of a
    // busy second queueing for the same row made the trivial route's p99 250 ms.)
    // The database was sound at start-up, or the server would not be running.
    std::atomic<std::int64_t> lastChecked_{0};  // steady clock, nanoseconds; 0: never
    std::atomic<bool> lastHealthy_{true};
    std::atomic<bool> checking_{false};
};

// Refusals and failures as responses; the reason goes to the log as well.
http::Response refusal(const http::Request& request, int status, const std::string& reason);

}  // namespace server::api
