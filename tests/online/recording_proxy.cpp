/*
 * Answers HTTP on a loopback port, where it either refuses a request itself or forwards it to the
 * upstream port, then records what came in and which status went out. Tests set rules by path from
 * their own thread while the server's threads apply them in handle(), so the rules and the record
 * share one mutex. A rule counts from the next request that takes that lock. The form helpers at
 * the end work on recorded bodies and need no proxy.
 */
#include "recording_proxy.h"

#include <chrono>

#include "protocol/form.h"

namespace onlinetest {

RecordingProxy::RecordingProxy(int upstreamPort) : upstreamPort_(upstreamPort) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    server_.Get(R"(/(.*))", handler);
    server_.Post(R"(/(.*))", handler);
    // Binding happens before the thread starts, so port_ is set once and baseAddress() can be read
    // without a lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the listener runs, because stop() has no effect in httplib on a server that is
    // not running yet. The wait gives up after ten seconds.
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

RecordingProxy::~RecordingProxy() {
    // stop() makes listen_after_bind() return, which lets the join finish before the members used
    // by the handler are destroyed.
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void RecordingProxy::handle(const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.path.substr(1);
    std::function<std::string(std::string)> rewrite;
    int refusedWith = 0;
    {
        // The lock covers only the rule lookup. The rewrite is copied out so that neither the
        // upstream call nor the rewrite itself runs under the mutex.
        const std::lock_guard lock(mutex_);
        auto refusal = refusals_.find(path);
        if (refusal != refusals_.end() && refusal->second.first > 0) {
            --refusal->second.first;
            refusedWith = refusal->second.second;
        }
        // A matching body rule overrides the status of a counted refusal, yet the count above has
        // already gone down by one.
        if (auto found = bodyRefusals_.find(path);
            found != bodyRefusals_.end() && request.body.find(found->second.first) != std::string::npos) {
            refusedWith = found->second.second;
        }
        if (auto found = rewrites_.find(path); found != rewrites_.end()) rewrite = found->second;
    }
    if (refusedWith != 0) {
        response.status = refusedWith;
        response.set_content("refused by the test\n", "text/plain");
    } else {
        httplib::Client upstream("127.0.0.1", upstreamPort_);
        upstream.set_read_timeout(30, 0);
        const httplib::Result result =
            request.method == "GET"
                ? upstream.Get(request.path)
                : upstream.Post(request.path, request.body, request.get_header_value("Content-Type"));
        if (!result) {
            response.status = 502;
            response.set_content("upstream unreachable\n", "text/plain");
        } else {
            response.status = result->status;
            std::string body = result->body;
            if (rewrite) body = rewrite(std::move(body));
            response.set_content(body, result->get_header_value("Content-Type"));
        }
    }
    const std::lock_guard lock(mutex_);
    // Recorded once the status is known, so refused requests and 502 answers appear too, and
    // concurrent requests are listed in the order they finish.
    seen_.push_back({request.method, path, request.body, response.status});
}

std::vector<SeenRequest> RecordingProxy::requests() const {
    const std::lock_guard lock(mutex_);
    return seen_;
}

std::vector<std::string> RecordingProxy::paths() const {
    std::vector<std::string> out;
    for (const SeenRequest& request : requests()) out.push_back(request.path);
    return out;
}

void RecordingProxy::clear() {
    const std::lock_guard lock(mutex_);
    seen_.clear();
}

void RecordingProxy::refuse(const std::string& path, int count, int status) {
    const std::lock_guard lock(mutex_);
    refusals_[path] = {count, status};
}

void RecordingProxy::refuseBodies(const std::string& path, const std::string& fragment, int status) {
    const std::lock_guard lock(mutex_);
    if (fragment.empty()) {
        bodyRefusals_.erase(path);
    } else {
        bodyRefusals_[path] = {fragment, status};
    }
}

void RecordingProxy::rewriteReplies(const std::string& path, std::function<std::string(std::string)> rewrite) {
    const std::lock_guard lock(mutex_);
    if (rewrite) {
        rewrites_[path] = std::move(rewrite);
    } else {
        rewrites_.erase(path);
    }
}

std::vector<std::string> fieldNames(const std::string& body) {
    std::vector<std::string> names;
    for (const protocol::FormField& field : protocol::decodeForm(body).form.fields) names.push_back(field.name);
    return names;
}

std::string fieldValue(const std::string& body, const std::string& name) {
    const protocol::FormDecodeResult decoded = protocol::decodeForm(body);
    return std::string(decoded.form.find(name).value_or(""));
}

}  // namespace onlinetest
