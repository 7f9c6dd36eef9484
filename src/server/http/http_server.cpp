// libmicrohttpd underneath the routes. One Exchange per request: it gathers the
// body, hands the request to the handler, and carries the response back, also
// when the handler answers later from another thread (the connection is then
// suspended, and resumed once the answer is there).

#include "server/http/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "server/core/log.h"

namespace server::http {

struct HttpServer::Exchange {
    HttpServer* server = nullptr;
    MHD_Connection* connection = nullptr;
    std::chrono::steady_clock::time_point started;
    std::string method;
    std::string path;
    std::string body;
    bool tooLarge = false;
    bool dispatched = false;
    int status = 0;  // of the response queued, 0 while none

    std::mutex mutex;  // guards what the replying thread touches
    bool suspended = false;
    bool closed = false;
    bool answered = false;
    std::optional<Response> response;
};

namespace {

using Exchange = HttpServer::Exchange;
using ExchangeRef = std::shared_ptr<Exchange>;

// Exchanges whose connection is suspended, so that a stop can still answer them.
std::mutex suspendedMutex;
std::set<ExchangeRef> suspendedExchanges;

std::string addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address == nullptr) return {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    }
    return text;
}

bool isLoopback(const sockaddr* address) {
    if (address == nullptr) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

bool isAddressLiteral(const char* text) {
    in6_addr scratch{};
    return inet_pton(AF_INET, text, &scratch) == 1 || inet_pton(AF_INET6, text, &scratch) == 1;
}

std::string clientAddress(MHD_Connection* connection, bool trustProxyHeader) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    const sockaddr* peer = info == nullptr ? nullptr : info->client_addr;
    if (trustProxyHeader && isLoopback(peer)) {
        const char* forwarded = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Real-IP");
        if (forwarded != nullptr && isAddressLiteral(forwarded)) return forwarded;
    }
    return addressText(peer);
}

void releaseSharedBody(void* holder) { delete static_cast<std::shared_ptr<const std::string>*>(holder); }

MHD_Response* makeResponse(const Response& response) {
    if (response.sharedBody) {
        // The library keeps a reference to the text until the response is gone;
        // it only reads the buffer.
        auto* holder = new std::shared_ptr<const std::string>(response.sharedBody);
        MHD_Response* mhd = MHD_create_response_from_buffer_with_free_callback_cls(
            (*holder)->size(), const_cast<char*>((*holder)->data()), &releaseSharedBody, holder);
        if (mhd == nullptr) delete holder;
        return mhd;
    }
    return MHD_create_response_from_buffer(response.body.size(), const_cast<char*>(response.body.data()),
                                           MHD_RESPMEM_MUST_COPY);
}

MHD_Result queue(Exchange& exchange, const Response& response, bool closeAfter) {
    MHD_Response* mhd = makeResponse(response);
    if (mhd == nullptr) return MHD_NO;
    MHD_add_response_header(mhd, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    if (closeAfter) MHD_add_response_header(mhd, MHD_HTTP_HEADER_CONNECTION, "close");
    for (const auto& [name, value] : response.headers) MHD_add_response_header(mhd, name.c_str(), value.c_str());
    const MHD_Result result = MHD_queue_response(exchange.connection, static_cast<unsigned>(response.status), mhd);
    MHD_destroy_response(mhd);
    exchange.status = response.status;
    return result;
}

// The reply of a handler, from whichever thread it comes.
void deliver(const ExchangeRef& exchange, Response response) {
    const std::lock_guard lock(exchange->mutex);
    if (exchange->closed || exchange->answered) return;
    exchange->answered = true;
    exchange->response = std::move(response);
    if (exchange->suspended) {
        {
            const std::lock_guard registry(suspendedMutex);
            suspendedExchanges.erase(exchange);
        }
        MHD_resume_connection(exchange->connection);
    }
}

std::optional<std::size_t> parseLength(const char* text) {
    if (text == nullptr) return std::nullopt;
    std::size_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        if (value > (SIZE_MAX - 9) / 10) return SIZE_MAX;
        value = value * 10 + static_cast<std::size_t>(*c - '0');
    }
    return value;
}

}  // namespace

struct Callbacks {
    static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* /*version*/, const char* uploadData, std::size_t* uploadSize,
                             void** context) {
        auto& server = *static_cast<HttpServer*>(cls);
        auto* holder = static_cast<ExchangeRef*>(*context);
        if (holder == nullptr) {
            auto exchange = std::make_shared<Exchange>();
            exchange->server = &server;
            exchange->connection = connection;
            exchange->started = std::chrono::steady_clock::now();
            exchange->method = method;
            exchange->path = url;
            server.inFlight_.fetch_add(1);
            *context = new ExchangeRef(exchange);
            const std::optional<std::size_t> length = parseLength(
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH));
            if (length && *length > server.settings_.maxBodyBytes) {
                // Refused before a byte of the body is read; the connection closes.
                return queue(*exchange, textResponse(413, "request body too large\n"), true);
            }
            return MHD_YES;
        }
        Exchange& exchange = **holder;
        if (*uploadSize != 0) {
            if (!exchange.tooLarge) {
                if (exchange.body.size() + *uploadSize > server.settings_.maxBodyBytes) {
                    exchange.tooLarge = true;
                    exchange.body.clear();
                } else {
                    exchange.body.append(uploadData, *uploadSize);
                }
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        if (exchange.tooLarge) return queue(exchange, textResponse(413, "request body too large\n"), true);

        if (!exchange.dispatched) {
            exchange.dispatched = true;
            Request request;
            request.method = exchange.method;
            request.path = exchange.path;
            request.body = std::move(exchange.body);
            request.clientAddress = clientAddress(connection, server.settings_.trustProxyHeader);
            const ExchangeRef ref = *holder;
            try {
                server.handler_.handle(request, [ref](Response response) { deliver(ref, std::move(response)); });
            } catch (const std::exception& e) {
                log::error(std::string("request handler failed: ") + e.what());
                deliver(ref, textResponse(500, "internal error\n"));
            }
        }
        std::unique_lock lock(exchange.mutex);
        if (!exchange.response) {
            exchange.suspended = true;
            {
                const std::lock_guard registry(suspendedMutex);
                suspendedExchanges.insert(*holder);
            }
            MHD_suspend_connection(connection);
            return MHD_YES;
        }
        exchange.suspended = false;
        const Response response = std::move(*exchange.response);
        exchange.response.reset();
        lock.unlock();
        return queue(exchange, response, server.stopping_.load());
    }

    static void completed(void* /*cls*/, MHD_Connection* /*connection*/, void** context,
                          MHD_RequestTerminationCode /*code*/) {
        auto* holder = static_cast<ExchangeRef*>(*context);
        if (holder == nullptr) return;
        Exchange& exchange = **holder;
        {
            const std::lock_guard lock(exchange.mutex);
            exchange.closed = true;
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - exchange.started;
        log::request(exchange.method, exchange.path, exchange.status, took.count());
        exchange.server->inFlight_.fetch_sub(1);
        delete holder;
        *context = nullptr;
    }

    // While the server stops, a new connection is closed as soon as it is
    // accepted. (The library's own way to stop listening races with its epoll
    // threads and can abort the process.)
    static MHD_Result accept(void* cls, const sockaddr* /*address*/, socklen_t /*length*/) {
        return static_cast<HttpServer*>(cls)->stopping_.load() ? MHD_NO : MHD_YES;
    }

    static void connection(void* /*cls*/, MHD_Connection* connection, void** /*socketContext*/,
                           MHD_ConnectionNotificationCode code) {
        if (code != MHD_CONNECTION_NOTIFY_STARTED) return;
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info == nullptr) return;
        // Replies are small and written at once: without this, Nagle's algorithm
        // and the client's delayed acknowledgement add tens of milliseconds.
        const int on = 1;
        setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    __attribute__((format(printf, 2, 0))) static void library(void* /*cls*/, const char* format, va_list args) {
        char text[512] = {};
        std::vsnprintf(text, sizeof text, format, args);
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        log::warning("http: " + line);
    }
};

HttpServer::HttpServer(Settings settings, Handler& handler) : settings_(std::move(settings)), handler_(handler) {}

HttpServer::~HttpServer() { stop(std::chrono::milliseconds(0)); }

bool HttpServer::start() {
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* address = nullptr;
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC |
                     MHD_USE_ERROR_LOG;
    if (inet_pton(AF_INET, settings_.host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(settings_.port);
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (inet_pton(AF_INET6, settings_.host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(settings_.port);
        address = reinterpret_cast<const sockaddr*>(&v6);
        flags |= MHD_USE_IPv6;
    } else {
        log::error("cannot listen on \"" + settings_.host + "\": not an IPv4 or IPv6 address");
        return false;
    }
    const unsigned threads = settings_.threads != 0 ? settings_.threads
                                                    : std::max(1u, std::thread::hardware_concurrency());
    daemon_ = MHD_start_daemon(
        flags, settings_.port, &Callbacks::accept, this, &Callbacks::access, this,
        MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::library, this,
        MHD_OPTION_SOCK_ADDR, address,
        MHD_OPTION_THREAD_POOL_SIZE, threads,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, settings_.backlog,
        MHD_OPTION_CONNECTION_LIMIT, settings_.connectionLimit,
        MHD_OPTION_CONNECTION_TIMEOUT, settings_.idleTimeoutSeconds,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::connection, this,
        MHD_OPTION_END);
    if (daemon_ == nullptr) {
        log::error("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) +
                   ": " + std::strerror(errno));
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : settings_.port;
    return true;
}

void HttpServer::stop(std::chrono::milliseconds grace) {
    if (daemon_ == nullptr) return;
    stopping_.store(true);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (inFlight_.load() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Whatever still waits for a worker gets an answer now: the library refuses
    // to stop while a connection is suspended.
    std::vector<ExchangeRef> waiting;
    {
        const std::lock_guard registry(suspendedMutex);
        for (const ExchangeRef& exchange : suspendedExchanges) {
            if (exchange->server == this) waiting.push_back(exchange);
        }
    }
    for (const ExchangeRef& exchange : waiting) deliver(exchange, textResponse(503, "server stopping\n"));
    const auto flushDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!waiting.empty() && inFlight_.load() > 0 && std::chrono::steady_clock::now() < flushDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

}  // namespace server::http
