#pragma once
// HTTP requests from resumable tasks:
//
//   platform::Task LoadJSON::RequestWebService2() {
//       const platform::net::HttpResponse reply = co_await platform::net::send(http, request);
//       if (reply.networkError) ...
//   }
//
// The task waits without holding up the frame; the client's poll() delivers the
// reply just before the task phase, which resumes the task in that same frame.
// When the task is dropped first (its component or scene went away), the reply
// still arrives but lands nowhere: nothing is resumed. What the server already
// received stays received.

#include "platform/core/task.h"
#include "platform/net/http_client.h"

namespace platform::net {

inline Pending<HttpResponse> send(HttpClient& client, HttpRequest request) {
    const Completer<HttpResponse> completer;
    client.send(std::move(request), [completer](const HttpResponse& response) { completer.complete(response); });
    return completer.pending();
}

}  // namespace platform::net
