#pragma once
// The HTTP client's place in the frame: it is polled once a frame, just before
// the tasks resume, so a task awaiting a reply wakes in the frame the reply came.
// Also offers the client and the reachability test to game code as services.

#include "platform/core/engine_module.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"

namespace platform::net {

class NetModule final : public EngineModule {
public:
    NetModule(Engine& engine, HttpClient& http, Reachability& reachability);
    ~NetModule() override;
    NetModule(const NetModule&) = delete;
    NetModule& operator=(const NetModule&) = delete;

    void beforeTasks(Engine& engine) override;

private:
    Engine& engine_;
    HttpClient& http_;
    Reachability& reachability_;
};

}  // namespace platform::net
