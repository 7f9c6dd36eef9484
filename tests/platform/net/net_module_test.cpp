// The HTTP client in the frame: polled before the tasks, so a component's task
// that awaits a reply wakes in a frame, with no one polling by hand.

#include "platform/net/net_module.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/net/http_task.h"
#include "platform/net/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using platform::net::HttpClient;
using platform::net::HttpRequest;

// Sends one request from a task begun in start(). `reply` stays empty until the response arrives,
// which the test uses as its sign to stop; without an HttpClient service the task ends early and
// it stays empty for good.
class Fetcher : public platform::Component {
public:
    explicit Fetcher(std::string address) : url(std::move(address)) {}
    void start() override { startTask(fetch()); }

    std::string url;
    std::string reply;

private:
    platform::Task fetch() {
        HttpClient* client = engine().service<HttpClient>();
        if (client == nullptr) co_return;
        HttpRequest request;
        request.url = url;
        const auto response = co_await platform::net::send(*client, request);
        reply = response.body;
    }
};

TEST(NetModule, ATaskAwaitingAReplyWakesThroughTheFrameAlone) {
    nettest::LoopbackServer server;
    server.routes().Get("/news", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("new update-9.9", "text/plain");
    });
    server.start();

    platform::Engine engine({.headless = true});
    HttpClient client;
    platform::net::Reachability reachability;
    // Constructing the module makes both objects available as engine services. This has to come
    // before the scene is loaded, because the component's task looks the client up there.
    auto module = std::make_unique<platform::net::NetModule>(engine, client, reachability);
    EXPECT_EQ(engine.service<HttpClient>(), &client);
    EXPECT_EQ(engine.service<platform::net::Reachability>(), &reachability);

    platform::Ref<Fetcher> fetcher;
    engine.scenes().add("main", 0, [&](platform::Scene& scene) {
        fetcher = platform::Ref<Fetcher>(scene.createObject("Main Camera").addComponent<Fetcher>(server.url("news")));
    });
    engine.scenes().load("main");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop never calls client.poll(): waitForActivity() only paces it, and the reply has to
    // reach the task through runFrame(). If the deadline passes, `reply` is still empty and the
    // comparison below fails.
    while (fetcher->reply.empty() && std::chrono::steady_clock::now() < deadline) {
        client.waitForActivity(std::chrono::milliseconds(20));
        engine.runFrame();
    }
    EXPECT_EQ(fetcher->reply, "new update-9.9");

    // Destroying the module withdraws both services. The client and the reachability object belong
    // to the test and live on, so the engine must stop handing out pointers to them.
    module.reset();
    EXPECT_EQ(engine.service<HttpClient>(), nullptr);
    EXPECT_EQ(engine.service<platform::net::Reachability>(), nullptr);
}

}  // namespace
