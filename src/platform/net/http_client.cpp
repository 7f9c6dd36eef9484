// The HTTP client of the game. Transfers advance only inside poll(), on the main
// thread; their callbacks run there too, after every finished transfer of the
// poll has been taken out of libcurl, so a callback may send, cancel or even
// destroy the client without pulling the ground from under the loop.

#include "platform/net/http_client.h"

#include "platform/core/log.h"
#include "platform/net/curl_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace platform::net {
namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) log::error(std::string("http: libcurl start-up failed: ") + curl_easy_strerror(code));
    });
}

}  // namespace

struct HttpClient::Impl {
    struct Running {
        std::unique_ptr<CurlTransfer> transfer;
        Callback onDone;
    };
    struct Finished {
        RequestId id = 0;
        Callback onDone;
        HttpResponse response;
    };

    Settings settings;
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    std::map<RequestId, Running> running;
    std::deque<Finished> ready;       // finished, waiting for the next delivery
    std::deque<Finished> delivering;  // the batch the current poll() hands out
    bool polling = false;
    bool* destroyedWhilePolling = nullptr;

    void collectFinished();
    static bool dropFrom(std::deque<Finished>& queue, RequestId id);
};

void HttpClient::Impl::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Read the message before removing its handle: that frees it.
        CURL* const easy = message->easy_handle;
        const CURLcode code = message->data.result;
        const auto it = std::find_if(running.begin(), running.end(),
                                     [easy](const auto& entry) { return entry.second.transfer->handle() == easy; });
        if (it == running.end()) continue;
        curl_multi_remove_handle(multi, easy);
        ready.push_back(Finished{it->first, std::move(it->second.onDone), it->second.transfer->finish(code)});
        running.erase(it);
    }
}

bool HttpClient::Impl::dropFrom(std::deque<Finished>& queue, RequestId id) {
    const auto it = std::find_if(queue.begin(), queue.end(), [id](const Finished& f) { return f.id == id; });
    if (it == queue.end()) return false;
    queue.erase(it);
    return true;
}

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings) : impl_(std::make_unique<Impl>()) {
    initialiseCurlOnce();
    impl_->settings = settings;
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr) log::error("http: cannot create the transfer set; every request will fail");
}

HttpClient::~HttpClient() {
    if (impl_->destroyedWhilePolling != nullptr) *impl_->destroyedWhilePolling = true;
    for (auto& [id, entry] : impl_->running) curl_multi_remove_handle(impl_->multi, entry.transfer->handle());
    impl_->running.clear();
    if (impl_->multi != nullptr) curl_multi_cleanup(impl_->multi);
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback onDone) {
    const RequestId id = impl_->nextId++;
    auto transfer = std::make_unique<CurlTransfer>(id, request, impl_->settings);
    if (transfer->handle() == nullptr) {
        log::error("http: " + transfer->setupError());
        impl_->ready.push_back(Impl::Finished{id, std::move(onDone), transfer->failedSetup()});
        return id;
    }
    const CURLMcode added =
        impl_->multi == nullptr ? CURLM_BAD_HANDLE : curl_multi_add_handle(impl_->multi, transfer->handle());
    if (added != CURLM_OK) {
        HttpResponse failed;
        failed.done = true;
        failed.networkError = true;
        failed.error = std::string("cannot start the request: ") + curl_multi_strerror(added);
        log::error("http: " + failed.error);
        impl_->ready.push_back(Impl::Finished{id, std::move(onDone), std::move(failed)});
        return id;
    }
    impl_->running.emplace(id, Impl::Running{std::move(transfer), std::move(onDone)});
    return id;
}

void HttpClient::cancel(RequestId id) {
    const auto it = impl_->running.find(id);
    if (it != impl_->running.end()) {
        curl_multi_remove_handle(impl_->multi, it->second.transfer->handle());
        impl_->running.erase(it);
        return;
    }
    if (Impl::dropFrom(impl_->ready, id)) return;
    Impl::dropFrom(impl_->delivering, id);
}

void HttpClient::poll() {
    Impl& impl = *impl_;
    if (impl.polling) return;  // a callback polling again must not re-enter the loop

    bool destroyed = false;
    impl.polling = true;
    impl.destroyedWhilePolling = &destroyed;
    // Resets the flags however the loop is left (a callback may throw), unless
    // a callback destroyed the client and there is nothing left to reset.
    struct Guard {
        Impl& impl;
        bool& destroyed;
        ~Guard() {
            if (destroyed) return;
            impl.polling = false;
            impl.destroyedWhilePolling = nullptr;
        }
    } guard{impl, destroyed};

    if (!impl.running.empty()) {
        int stillRunning = 0;
        const CURLMcode code = curl_multi_perform(impl.multi, &stillRunning);
        if (code != CURLM_OK) log::error(std::string("http: transfers stalled: ") + curl_multi_strerror(code));
        impl.collectFinished();
    }
    // Only what finished before this delivery goes out now: a callback that sends
    // a request which fails at once gets its answer at the next poll, never in a loop.
    while (!impl.ready.empty()) {
        impl.delivering.push_back(std::move(impl.ready.front()));
        impl.ready.pop_front();
    }
    while (!impl.delivering.empty()) {
        Impl::Finished finished = std::move(impl.delivering.front());
        impl.delivering.pop_front();
        if (finished.onDone) finished.onDone(finished.response);
        if (destroyed) return;
    }
}

std::size_t HttpClient::inFlight() const {
    return impl_->running.size() + impl_->ready.size() + impl_->delivering.size();
}

void HttpClient::waitForActivity(std::chrono::milliseconds limit) {
    if (!impl_->ready.empty() || !impl_->delivering.empty()) return;
    if (impl_->running.empty() || impl_->multi == nullptr) return;
    const int timeout = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, 60'000));
    curl_multi_poll(impl_->multi, nullptr, 0, timeout, nullptr);
}

}  // namespace platform::net
