/*
 * Registers the client and the reachability test with the engine for the module's lifetime and
 * polls the client in the hook before tasks.
 */
#include "platform/net/net_module.h"

#include "platform/core/engine.h"

namespace platform::net {

NetModule::NetModule(Engine& engine, HttpClient& http, Reachability& reachability)
    : engine_(engine), http_(http), reachability_(reachability) {
    engine_.provide<HttpClient>(&http_);
    engine_.provide<Reachability>(&reachability_);
    engine_.addModule(*this);
}

NetModule::~NetModule() {
    engine_.removeModule(*this);
    // Withdrawn only if still ours, so a replacement provided since then stays in place.
    if (engine_.service<HttpClient>() == &http_) engine_.provide<HttpClient>(nullptr);
    if (engine_.service<Reachability>() == &reachability_) engine_.provide<Reachability>(nullptr);
}

void NetModule::beforeTasks(Engine&) { http_.poll(); }

}  // namespace platform::net
