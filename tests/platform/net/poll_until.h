#pragma once
// Drives a client the way the frame loop does, until a condition holds or a
// generous deadline passes (the deadline only keeps a broken test from hanging;
// nothing asserts on how long anything took).

#include "platform/net/http_client.h"

#include <chrono>

namespace nettest {

template <class Condition>
bool pollUntil(platform::net::HttpClient& client, Condition condition,
               std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.waitForActivity(std::chrono::milliseconds(20));
        client.poll();
    }
    return true;
}

}  // namespace nettest
