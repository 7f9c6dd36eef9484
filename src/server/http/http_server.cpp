// The event loops under the routes. Each loop owns its connections outright:
// it alone reads, writes and closes them. A handler's reply from another thread
// goes through the loop's mailbox (a queue and an eventfd), so no connection is
// ever touched by two threads.

#include "server/http/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "server/core/log.h"
#include "server/http/request_head.h"

namespace server::http {
namespace {

using Clock = std::chrono::steady_clock;

// Both keys share epoll's data.u64 with the connection ids, which start at 16, so neither can be
// taken for a connection.
constexpr std::uint64_t listenerKey = 0;
constexpr std::uint64_t wakeKey = 1;
constexpr auto sweepInterval = std::chrono::milliseconds(100);
// A connection closed after a refusal keeps reading (and dropping) what the
// client still sends for this long, so that the refusal is not lost to a reset.
constexpr auto lingerTime = std::chrono::milliseconds(1000);

const char* reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 413: return "Content Too Large";
        case 417: return "Expectation Failed";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return status < 300 ? "OK" : status < 500 ? "Client Error" : "Server Error";
    }
}

std::string addressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        // An IPv4 client on an IPv6 socket arrives in this mapped form. Its last four bytes are
        // written as plain IPv4, so it shares one per-address count with the same client over
        // IPv4, and isLoopbackText() knows a local one.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
        } else {
            inet_ntop(AF_INET6, &v6, text, sizeof text);
        }
    }
    return text;
}

bool isLoopbackText(const std::string& address) { return address.starts_with("127.") || address == "::1"; }

bool isAddressLiteral(std::string_view text) {
    // inet_pton needs a terminated string, which a string_view does not promise. The in6_addr has
    // 16 bytes, enough for either kind of address.
    const std::string terminated(text);
    in6_addr scratch{};
    return inet_pton(AF_INET, terminated.c_str(), &scratch) == 1 || inet_pton(AF_INET6, terminated.c_str(), &scratch) == 1;
}

// A reply on its way from a handler's thread to the loop of its connection.
struct Delivery {
    std::uint64_t connection = 0;
    std::uint64_t serial = 0;
    Response response;
};

// A connection accepted by one loop for another to serve.
struct Arrival {
    int fd = -1;
    std::string peer;
};

// The part of a loop that other threads may touch. Each Exchange shares ownership of it, so a
// reply that comes after the loop is gone still finds a valid mutex and the closed flag. The mutex
// guards both queues and closed.
struct Mailbox {
    std::mutex mutex;
    std::vector<Delivery> deliveries;
    std::vector<Arrival> arrivals;
    int wakeFd = -1;
    bool closed = false;
    std::thread::id owner;

    void post(Delivery delivery) {
        const std::lock_guard lock(mutex);
        if (closed) return;  // the loop has ended: nobody waits for this reply any more
        deliveries.push_back(std::move(delivery));
        // The loop's own thread needs no wake: dispatch() drains the mailbox itself as soon as the
        // handler has returned.
        if (std::this_thread::get_id() != owner) wake();
    }
    // False once the loop has ended: the caller keeps the connection.
    bool postArrival(Arrival arrival) {
        const std::lock_guard lock(mutex);
        if (closed) return false;
        arrivals.push_back(std::move(arrival));
        wake();
        return true;
    }
    void wake() const {
        // An eventfd adds up what is written, so several wakes before one read count as one. The
        // result can be ignored: with a full counter the write fails, but the loop is then due to
        // wake anyway.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }
};

// What a handler's Reply holds: where to send the answer, and whether it was given.
struct Exchange {
    std::shared_ptr<Mailbox> mailbox;
    std::uint64_t connection = 0;
    std::uint64_t serial = 0;
    std::atomic<bool> answered{false};

    void answer(Response response) {
        // exchange() gives the old value, so the first answer wins and later ones are dropped: a
        // worker that finishes after the 503 of a stop, or the 500 for a handler that replied and
        // then threw.
        if (answered.exchange(true)) return;
        mailbox->post({connection, serial, std::move(response)});
    }
};

// Ids only grow, while the kernel reuses descriptors, so a late event or reply cannot reach a
// newer connection that got the same descriptor.
std::atomic<std::uint64_t> nextConnectionId{16};

}  // namespace

// One epoll loop on one thread, with the connections it serves. Apart from the mailbox and the
// atomics, its state belongs to the thread in run() and needs no lock. Closing a connection
// destroys its Connection, and readFrom, process, dispatch, respond, refuse and flush can all lead
// there: do not use a reference after passing it to one of them.
class HttpServer::Loop {
public:
    explicit Loop(HttpServer& server) : server_(server), mailbox_(std::make_shared<Mailbox>()) {}
    ~Loop() {
        if (epoll_ >= 0) ::close(epoll_);
        if (mailbox_->wakeFd >= 0) ::close(mailbox_->wakeFd);
    }

    bool open() {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        mailbox_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epoll_ < 0 || mailbox_->wakeFd < 0) return false;
        epoll_event wake{};
        wake.events = EPOLLIN;
        wake.data.u64 = wakeKey;
        epoll_event listen{};
        // One loop wakes for each new connection, not all of them.
        listen.events = EPOLLIN | EPOLLEXCLUSIVE;
        listen.data.u64 = listenerKey;
        return epoll_ctl(epoll_, EPOLL_CTL_ADD, mailbox_->wakeFd, &wake) == 0 &&
               epoll_ctl(epoll_, EPOLL_CTL_ADD, server_.listener_, &listen) == 0;
    }

    void run();
    void wake() const { mailbox_->wake(); }

    // Set by stop(), read by the loop when it wakes.
    std::atomic<bool> answerWaiting{false};
    std::atomic<bool> quit{false};
    // Cleared once the listener is out of this loop's epoll set; stop() waits up to two seconds
    // for that before it closes the listener.
    std::atomic<bool> listening{true};
    // Connections this loop serves or has been handed and not yet taken up.
    std::atomic<std::size_t> load{0};

    // Serves a connection accepted by another loop (true), or false when this
    // loop has ended (the caller then closes it).
    bool handOver(Arrival arrival) { return mailbox_->postArrival(std::move(arrival)); }
    // Closes a connection counted for this loop that it will not serve.
    void turnAway(int fd, const std::string& peer) {
        ::close(fd);
        server_.release(peer);
        load.fetch_sub(1);
    }

private:
    // A request goes through head, body, handling and writing, then to idle for the next one or to
    // lingering before a close. A refusal jumps straight to writing. Only handling has no time
    // limit in sweep().
    enum class State { head, body, handling, writing, lingering, idle };

    struct Connection {
        std::uint64_t id = 0;
        int fd = -1;
        std::string peer;
        State state = State::head;
        std::uint32_t events = 0;
        std::string in;
        Clock::time_point requestStart;  // the request's first byte (or the accept)
        Clock::time_point bodyStart;
        bool bodyStarted = false;
        Clock::time_point lastActivity;
        RequestHead head;
        std::optional<ChunkedBody> chunked;
        std::string body;
        std::uint64_t serial = 0;
        std::shared_ptr<Exchange> exchange;
        bool counted = false;  // in the server's in-flight count
        int status = 0;
        std::string out;
        std::shared_ptr<const std::string> outBody;
        std::size_t outSent = 0;
        bool closeAfter = false;
        // The client has ended its sending side. A complete request that came before the end is
        // still answered.
        bool peerClosed = false;
    };

    void acceptAll();
    void adopt(int fd, std::string peer);
    void readFrom(Connection& c);
    void process(Connection& c);
    void dispatch(Connection& c);
    void drainMailbox();
    void respond(Connection& c, const Response& response, bool closeAfter);
    void refuse(Connection& c, int status, const std::string& reason);
    void flush(Connection& c);
    void finishRequest(Connection& c);
    void linger(Connection& c);
    void watch(Connection& c, std::uint32_t events);
    void close(std::uint64_t id);
    void sweep(Clock::time_point now);
    void answerWaitingWith503();
    void stopListening();

    HttpServer& server_;
    std::shared_ptr<Mailbox> mailbox_;
    int epoll_ = -1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::vector<std::uint64_t> resume_;  // connections with a request waiting in their buffer
    // Logged and cleared by sweep(), so a flood of refused connections gives one line per sweep
    // and not one each.
    std::size_t refusedOverCap_ = 0;
};

void HttpServer::Loop::run() {
    mailbox_->owner = std::this_thread::get_id();
    epoll_event events[256];
    auto nextSweep = Clock::now() + sweepInterval;
    bool answered503 = false;
    while (!quit.load()) {
        // With ids in resume_ it only polls: the bytes of those requests are already in memory, so
        // no event would come for them.
        const int ready = epoll_wait(epoll_, events, 256, resume_.empty() ? static_cast<int>(sweepInterval.count()) : 0);
        if (server_.stopping_.load() && listening.load()) stopListening();
        for (int i = 0; i < ready; ++i) {
            const std::uint64_t key = events[i].data.u64;
            if (key == listenerKey) {
                acceptAll();
            } else if (key == wakeKey) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = ::read(mailbox_->wakeFd, &count, sizeof count);
                drainMailbox();
            } else {
                const auto found = connections_.find(key);
                if (found == connections_.end()) continue;
                Connection& c = *found->second;
                // epoll reports these two even for an empty mask, so a reset is noticed while a
                // handler still works on the request.
                if (events[i].events & (EPOLLERR | EPOLLHUP)) {
                    close(key);
                    continue;
                }
                if ((events[i].events & EPOLLOUT) && c.state == State::writing) flush(c);
                // flush() may have closed the connection and freed c, so the map is asked again
                // before c is used.
                if ((events[i].events & EPOLLIN) && connections_.count(key) != 0) readFrom(c);
            }
        }
        drainMailbox();
        // Swapped out first, because process() can put the same id back. Each connection thus gets
        // one buffered request per turn and does not hold up the others.
        std::vector<std::uint64_t> resumed;
        resumed.swap(resume_);
        for (const std::uint64_t id : resumed) {
            const auto found = connections_.find(id);
            if (found != connections_.end() && found->second->state == State::idle) process(*found->second);
        }
        if (answerWaiting.load() && !answered503) {
            answered503 = true;
            answerWaitingWith503();
        }
        const auto now = Clock::now();
        if (now >= nextSweep) {
            sweep(now);
            nextSweep = now + sweepInterval;
        }
    }
    {
        // closed is set and the queue emptied under one lock, so an arrival is either turned away
        // here or refused by postArrival(), and no descriptor is lost in between.
        const std::lock_guard lock(mailbox_->mutex);
        mailbox_->closed = true;
        mailbox_->deliveries.clear();
        for (const Arrival& arrival : mailbox_->arrivals) turnAway(arrival.fd, arrival.peer);
        mailbox_->arrivals.clear();
    }
    std::vector<std::uint64_t> all;
    for (const auto& [id, c] : connections_) all.push_back(id);
    for (const std::uint64_t id : all) close(id);
}

void HttpServer::Loop::stopListening() {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, server_.listener_, nullptr);
    listening.store(false);
}

// Connections left after 64 are not lost: the listener is level-triggered, so epoll reports it
// again while any are waiting.
void HttpServer::Loop::acceptAll() {
    // A few at a time, so that one loop does not take a whole burst while others sleep.
    for (int taken = 0; taken < 64; ++taken) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(server_.listener_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN, or a connection that died before it was taken
        if (server_.stopping_.load() || server_.connections_.load() >= server_.settings_.connectionLimit) {
            ::close(fd);
            continue;
        }
        std::string peer = addressText(address);
        // A yes has raised the count of this address; turnAway() or close() must lower it again
        // later.
        if (!server_.admit(peer, isLoopbackText(peer))) {
            static constexpr std::string_view refusal =
                "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Length: 37\r\nConnection: close\r\n\r\ntoo many connections from one address\n";
            [[maybe_unused]] const ssize_t sent = ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            ::close(fd);
            ++refusedOverCap_;
            continue;
        }
        // Replies are small and written at once: without this, Nagle's algorithm
        // and the client's delayed acknowledgement add tens of milliseconds.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A client opens its connections in a burst, and the loop that wakes
        // first would take them all: the routes that read the database run on
        // the loop, so its connections would queue behind each other while other
        // loops sleep (measured: 64 connections over 7 of 15 loops, one with 21).
        // Each goes to the loop that serves the fewest.
        Loop& target = server_.quietestLoop();
        if (&target == this) {
            adopt(fd, std::move(peer));
        } else if (!target.handOver({fd, peer})) {
            target.turnAway(fd, peer);
        }
    }
}

// Makes a connection of a descriptor that quietestLoop() has already counted in load. The server's
// connections_ goes up only after epoll has taken the descriptor, which is why turnAway() lowers
// the other two counts but not that one.
void HttpServer::Loop::adopt(int fd, std::string peer) {
    auto c = std::make_unique<Connection>();
    c->id = nextConnectionId.fetch_add(1);
    c->fd = fd;
    c->peer = std::move(peer);
    // For a first request the head timeout runs from here, so a client that connects and sends
    // nothing gets a 408 too.
    c->requestStart = c->lastActivity = Clock::now();
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = c->id;
    c->events = EPOLLIN;
    if (server_.stopping_.load() || epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        turnAway(fd, c->peer);
        return;
    }
    server_.connections_.fetch_add(1);
    connections_.emplace(c->id, std::move(c));
}

void HttpServer::Loop::watch(Connection& c, std::uint32_t events) {
    if (c.events == events) return;
    epoll_event event{};
    event.events = events;
    event.data.u64 = c.id;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
    c.events = events;
}

void HttpServer::Loop::readFrom(Connection& c) {
    const std::uint64_t id = c.id;
    // Four rounds of 16384 bytes take at most 65536 per wake-up; epoll is level-triggered and
    // reports the rest again.
    char buffer[16384];
    // Bounded per wake-up, so that one fast sender does not starve the loop.
    for (int round = 0; round < 4; ++round) {
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            if (c.state == State::lingering) continue;  // dropped: the answer is out already
            c.in.append(buffer, static_cast<std::size_t>(got));
            if (static_cast<std::size_t>(got) < sizeof buffer) break;
            continue;
        }
        if (got == 0) {
            // Only noted here, because the bytes before the end may hold a complete request, which
            // process() can still answer.
            c.peerClosed = true;
            break;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        if (errno == EINTR) continue;
        close(id);
        return;
    }
    if (c.state == State::lingering) {
        if (c.peerClosed) close(id);
        return;
    }
    process(c);
}

// Takes the connection as far as its buffered bytes allow. It falls from head into body in one
// call, so a request that came whole is dispatched at once. With too few bytes the state stays as
// it is until the next readFrom(), unless the client has ended its side: then no more can come,
// and the connection closes.
void HttpServer::Loop::process(Connection& c) {
    const std::uint64_t id = c.id;
    if (c.state == State::idle) {
        if (c.in.empty()) {
            if (c.peerClosed) close(id);
            return;
        }
        c.state = State::head;
        // A kept connection's wait between requests thus counts neither against the head timeout
        // nor in the logged time.
        c.requestStart = Clock::now();
    }
    if (c.state == State::head) {
        if (c.in.empty()) {
            if (c.peerClosed) close(id);
            return;
        }
        HeadLimits limits;
        limits.maxBytes = server_.settings_.maxHeadBytes;
        // Nothing is erased from the buffer before the head is complete, so an incomplete head is
        // parsed again from its start after the next read.
        HeadResult parsed = parseRequestHead(c.in, limits);
        if (parsed.state == HeadResult::State::refused) {
            refuse(c, parsed.status, parsed.reason);
            return;
        }
        if (parsed.state == HeadResult::State::incomplete) {
            if (c.peerClosed) close(id);
            return;
        }
        c.in.erase(0, parsed.head.bytes);
        c.head = std::move(parsed.head);
        c.body.clear();
        c.bodyStarted = false;
        ++c.serial;
        // Goes up together with inFlight_, the number stop() waits on. finishRequest() or close()
        // takes it back, whichever comes first, and the flag keeps that to once per request.
        c.counted = true;
        server_.inFlight_.fetch_add(1);
        if (c.head.contentLength > server_.settings_.maxBodyBytes) {
            // Refused before a byte of the body is read; the connection closes.
            refuse(c, 413, "request body too large");
            return;
        }
        c.chunked.reset();
        if (c.head.chunked) c.chunked.emplace(server_.settings_.maxBodyBytes);
        c.state = State::body;
        // A client whose body is already arriving is not waiting for this line, so it goes out
        // only when nothing follows the head.
        if (c.head.expectContinue && c.in.empty()) {
            static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] const ssize_t sent = ::send(c.fd, goOn.data(), goOn.size(), MSG_NOSIGNAL);
        }
    }
    if (c.state == State::body && c.chunked) {
        const std::size_t before = c.in.size();
        const ChunkedBody::State state = c.chunked->take(c.in, c.body);
        if (c.in.size() != before && !c.bodyStarted) {
            c.bodyStarted = true;
            c.bodyStart = Clock::now();
        }
        if (state == ChunkedBody::State::refused) {
            refuse(c, c.chunked->status(), c.chunked->reason());
        } else if (state == ChunkedBody::State::done) {
            dispatch(c);
        } else if (c.peerClosed) {
            close(id);
        }
        return;
    }
    if (c.state == State::body) {
        // With a Content-Length of 10, 4 bytes in the body and 9 in the buffer, 6 are wanted and 3
        // stay for the next request. With a length of 0 nothing is wanted, and the request is
        // dispatched at once.
        const std::size_t wanted = c.head.contentLength - c.body.size();
        const std::size_t taken = std::min(wanted, c.in.size());
        if (taken > 0) {
            if (!c.bodyStarted) {
                c.bodyStarted = true;
                c.bodyStart = Clock::now();
            }
            c.body.append(c.in, 0, taken);
            c.in.erase(0, taken);
        }
        if (c.body.size() == c.head.contentLength) {
            dispatch(c);
        } else if (c.peerClosed) {
            close(id);
        }
    }
}

// Hands the request to the handler, which may reply at once or later from another thread. The
// Request lives only until this method returns.
void HttpServer::Loop::dispatch(Connection& c) {
    c.state = State::handling;
    // Nothing more is read until this request is answered: pipelined requests
    // wait in the socket, and a flood of them costs no memory here.
    watch(c, 0);
    Request request;
    request.method = c.head.method;
    request.path = c.head.path;
    request.body = std::move(c.body);
    c.body.clear();
    request.clientAddress = c.peer;
    // The header is believed only from a proxy on this machine, since a client from elsewhere
    // could write any address into it. If it is not an address, the peer's own address stays.
    if (server_.settings_.trustProxyHeader && isLoopbackText(c.peer)) {
        if (const auto forwarded = c.head.field("X-Real-IP"); forwarded && isAddressLiteral(*forwarded)) {
            request.clientAddress = std::string(*forwarded);
        }
    }
    auto exchange = std::make_shared<Exchange>();
    exchange->mailbox = mailbox_;
    exchange->connection = c.id;
    exchange->serial = c.serial;
    c.exchange = exchange;
    try {
        // The reply holds the exchange and not c, because the connection may be gone when a worker
        // answers.
        server_.handler_.handle(request, [exchange](Response response) { exchange->answer(std::move(response)); });
    } catch (const std::exception& e) {
        log::error(std::string("request handler failed: ") + e.what());
        exchange->answer(textResponse(500, "internal error\n"));
    }
    // A reply given on this thread woke nobody, so it is delivered here. That can close the
    // connection: c must not be used afterwards.
    drainMailbox();
}

// Both queues are swapped out under the lock and worked through without it, so other threads can
// post while sockets are written.
void HttpServer::Loop::drainMailbox() {
    std::vector<Delivery> deliveries;
    std::vector<Arrival> arrivals;
    {
        const std::lock_guard lock(mailbox_->mutex);
        deliveries.swap(mailbox_->deliveries);
        arrivals.swap(mailbox_->arrivals);
    }
    for (Arrival& arrival : arrivals) adopt(arrival.fd, std::move(arrival.peer));
    for (Delivery& delivery : deliveries) {
        const auto found = connections_.find(delivery.connection);
        if (found == connections_.end()) continue;  // the client went away meanwhile
        Connection& c = *found->second;
        if (c.state != State::handling || c.serial != delivery.serial) continue;
        c.exchange.reset();
        // A stop also ends kept connections, each after the answer it is waiting for.
        respond(c, delivery.response, !c.head.keepAlive || c.peerClosed || server_.stopping_.load());
    }
}

// Writes the head into c.out, points outBody at the body and starts sending. A shared body is used
// without a copy, and outBody keeps it alive until finishRequest(), even if its other owners let
// go of it.
void HttpServer::Loop::respond(Connection& c, const Response& response, bool closeAfter) {
    c.status = response.status;
    c.closeAfter = closeAfter;
    c.outBody = response.sharedBody ? response.sharedBody : std::make_shared<const std::string>(response.body);
    std::string& out = c.out;
    out.clear();
    out += "HTTP/1.1 ";
    out += std::to_string(response.status);
    out += ' ';
    out += reasonPhrase(response.status);
    out += "\r\nContent-Type: ";
    out += response.contentType;
    out += "\r\nContent-Length: ";
    out += std::to_string(c.outBody->size());
    out += "\r\n";
    if (closeAfter) out += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    out += "\r\n";
    // Comes after Content-Length is written: the answer to a HEAD states the size of the body it
    // leaves out.
    if (c.head.method == "HEAD") c.outBody = std::make_shared<const std::string>();
    c.outSent = 0;
    c.state = State::writing;
    c.lastActivity = Clock::now();
    flush(c);
}

// Answers and always closes: the rest of a refused request may still arrive, and would be taken
// for the start of the next one.
void HttpServer::Loop::refuse(Connection& c, int status, const std::string& reason) {
    log::warning("http: refused (" + std::to_string(status) + ") from " + c.peer + ": " + reason);
    c.exchange.reset();
    // On a kept connection c.head still holds the last request; if that was a HEAD, respond()
    // would leave out the body of this refusal.
    if (!c.counted) c.head = RequestHead{};  // refused before its head was read: nothing of it is known
    respond(c, textResponse(status, reason + "\n"), true);
}

void HttpServer::Loop::flush(Connection& c) {
    const std::uint64_t id = c.id;
    for (;;) {
        // outSent counts across head and body. With a head of 100 bytes and a body of 1000,
        // outSent 40 sends the head from 40 and the whole body; outSent 300 sends the body from
        // 200.
        const std::size_t total = c.out.size() + c.outBody->size();
        if (c.outSent >= total) break;
        iovec parts[2];
        int count = 0;
        if (c.outSent < c.out.size()) {
            parts[count++] = {c.out.data() + c.outSent, c.out.size() - c.outSent};
            if (!c.outBody->empty()) parts[count++] = {const_cast<char*>(c.outBody->data()), c.outBody->size()};
        } else {
            const std::size_t at = c.outSent - c.out.size();
            parts[count++] = {const_cast<char*>(c.outBody->data()) + at, c.outBody->size() - at};
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<std::size_t>(count);
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where a SIGPIPE would
        // by default end the whole process.
        const ssize_t sent = ::sendmsg(c.fd, &message, MSG_NOSIGNAL);
        if (sent > 0) {
            c.outSent += static_cast<std::size_t>(sent);
            c.lastActivity = Clock::now();
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(c, EPOLLOUT);
            return;
        }
        close(id);
        return;
    }
    finishRequest(c);
}

void HttpServer::Loop::finishRequest(Connection& c) {
    if (c.counted) {
        const std::chrono::duration<double, std::milli> took = Clock::now() - c.requestStart;
        log::request(c.head.method, c.head.path, c.status, took.count());
        c.counted = false;
        server_.inFlight_.fetch_sub(1);
    }
    c.out.clear();
    c.outBody.reset();
    if (c.closeAfter) {
        linger(c);
        return;
    }
    c.state = State::idle;
    c.lastActivity = Clock::now();
    watch(c, EPOLLIN);
    // A pipelined request already read is taken up from the loop, not from
    // here: answered at once, it would come back here, one frame deeper each time.
    if (!c.in.empty() || c.peerClosed) resume_.push_back(c.id);
}

void HttpServer::Loop::linger(Connection& c) {
    if (c.peerClosed) {
        close(c.id);
        return;
    }
    // Only the sending side is closed: the client sees the end of the answer, while what it still
    // sends can be read and dropped.
    shutdown(c.fd, SHUT_WR);
    c.state = State::lingering;
    c.in.clear();
    // readFrom() does not renew this, so a client that keeps sending is still closed by the first
    // sweep after lingerTime.
    c.lastActivity = Clock::now();
    watch(c, EPOLLIN);
}

// The way out for each connection in the map. It takes back the counts raised by admit(), adopt()
// and quietestLoop(), and the erase then destroys the Connection. An id that is already gone does
// nothing.
void HttpServer::Loop::close(std::uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& c = *found->second;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    ::close(c.fd);
    if (c.counted) {
        // Cut off before its answer was out (the client went, or the server stopped).
        const std::chrono::duration<double, std::milli> took = Clock::now() - c.requestStart;
        log::request(c.head.method, c.head.path, c.status, took.count());
        server_.inFlight_.fetch_sub(1);
    }
    server_.release(c.peer);
    server_.connections_.fetch_sub(1);
    load.fetch_sub(1);
    connections_.erase(found);
}

void HttpServer::Loop::sweep(Clock::time_point now) {
    const Settings& s = server_.settings_;
    const auto idle = std::chrono::seconds(s.idleTimeoutSeconds);
    // Ids are collected first, because close() and refuse() can erase from connections_ while it
    // is being walked.
    std::vector<std::uint64_t> late;
    std::vector<std::uint64_t> silent;
    for (const auto& [id, c] : connections_) {
        switch (c->state) {
            case State::head:
                if (now - c->requestStart > s.headerTimeout) late.push_back(id);
                break;
            case State::body:
                // Until the first byte of the body, the head timeout still runs from the start of
                // the request; after it the body has its own time. Both are totals, so sending one
                // byte at a time does not extend them.
                if (c->bodyStarted ? now - c->bodyStart > s.bodyTimeout : now - c->requestStart > s.headerTimeout) {
                    late.push_back(id);
                }
                break;
            case State::idle:
            case State::writing:
                if (now - c->lastActivity > idle) silent.push_back(id);
                break;
            case State::lingering:
                if (now - c->lastActivity > lingerTime) silent.push_back(id);
                break;
            case State::handling:
                break;
        }
    }
    for (const std::uint64_t id : silent) close(id);
    for (const std::uint64_t id : late) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) continue;
        Connection& c = *found->second;
        refuse(c, 408, c.state == State::head ? "the request head took too long" : "the request body took too long");
    }
    if (refusedOverCap_ > 0) {
        log::warning("http: refused " + std::to_string(refusedOverCap_) +
                     " connection(s) over the cap of connections per address");
        refusedOverCap_ = 0;
    }
}

// Answers through the exchanges, not straight through respond(): a worker may reply at the same
// moment, and `answered` lets just one of the two through.
void HttpServer::Loop::answerWaitingWith503() {
    std::vector<std::shared_ptr<Exchange>> waiting;
    for (const auto& [id, c] : connections_) {
        if (c->state == State::handling && c->exchange) waiting.push_back(c->exchange);
    }
    for (const auto& exchange : waiting) exchange->answer(textResponse(503, "server stopping\n"));
    drainMailbox();
}

// Ties go to the earlier loop: loads of 3, 1 and 1 pick the second. Other threads change the loads
// meanwhile, but a slightly stale choice costs only some balance, so relaxed reads are enough.
HttpServer::Loop& HttpServer::quietestLoop() {
    Loop* quietest = loops_.front().get();
    for (const auto& loop : loops_) {
        if (loop->load.load(std::memory_order_relaxed) < quietest->load.load(std::memory_order_relaxed)) {
            quietest = loop.get();
        }
    }
    // Counted at once, so that a burst accepted by several loops spreads too.
    quietest->load.fetch_add(1, std::memory_order_relaxed);
    return *quietest;
}

HttpServer::HttpServer(Settings settings, Handler& handler) : settings_(std::move(settings)), handler_(handler) {}

HttpServer::~HttpServer() { stop(std::chrono::milliseconds(0)); }

bool HttpServer::admit(const std::string& address, bool loopback) {
    const std::lock_guard lock(addressMutex_);
    unsigned& count = perAddress_[address];
    // Behind a proxy on this machine all its clients come from loopback, and the cap would treat
    // them as one. They are still counted, so that release() finds what admit() added. A setting
    // of 0 turns the cap off.
    const bool capped = settings_.connectionsPerAddress != 0 && !(loopback && settings_.trustProxyHeader);
    if (capped && count >= settings_.connectionsPerAddress) {
        if (count == 0) perAddress_.erase(address);
        return false;
    }
    ++count;
    return true;
}

void HttpServer::release(const std::string& address) {
    const std::lock_guard lock(addressMutex_);
    const auto found = perAddress_.find(address);
    if (found == perAddress_.end()) return;
    // The entry goes with its last connection, so the map does not grow with each address ever
    // seen.
    if (--found->second == 0) perAddress_.erase(found);
}

bool HttpServer::start() {
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (inet_pton(AF_INET, settings_.host.c_str(), &reinterpret_cast<sockaddr_in&>(storage).sin_addr) == 1) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(settings_.port);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, settings_.host.c_str(), &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr) == 1) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(settings_.port);
        length = sizeof v6;
    } else {
        log::error("cannot listen on \"" + settings_.host + "\": not an IPv4 or IPv6 address");
        return false;
    }
    listener_ = socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // SO_REUSEADDR lets a restarted server bind while old connections on the port are still in
    // TIME_WAIT.
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&storage), length) != 0 ||
        listen(listener_, static_cast<int>(settings_.backlog)) != 0) {
        log::error("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) + ": " +
                   std::strerror(errno));
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // With port 0 the kernel picks a free port, and port_ gets the real number.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    port_ = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                             : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
    const unsigned count = settings_.threads != 0 ? settings_.threads : std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) {
        auto loop = std::make_unique<Loop>(*this);
        if (!loop->open()) {
            log::error(std::string("cannot start the network loops: ") + std::strerror(errno));
            loops_.clear();
            ::close(listener_);
            listener_ = -1;
            return false;
        }
        loops_.push_back(std::move(loop));
    }
    // Started only when every loop exists: quietestLoop() reads loops_ without a lock, and each
    // thread holds a reference to its element. loops_ must therefore stay unchanged until the
    // threads are joined.
    for (auto& loop : loops_) threads_.emplace_back([&loop] { loop->run(); });
    return true;
}

// Stops in steps: no new connections, then the grace for requests under way, then a 503 for those
// still with a handler, then the end of the loops. A second call, or one after a failed start(),
// finds listener_ at -1 and returns.
void HttpServer::stop(std::chrono::milliseconds grace) {
    if (listener_ < 0) return;
    stopping_.store(true);
    const auto waitFor = [](auto done, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    for (auto& loop : loops_) loop->wake();
    waitFor([this] {
        return std::none_of(loops_.begin(), loops_.end(), [](const auto& loop) { return loop->listening.load(); });
    }, std::chrono::seconds(2));
    ::close(listener_);
    listener_ = -1;
    // Requests whose body is still arriving count here too, not just those with a handler.
    waitFor([this] { return inFlight_.load() == 0; }, grace);
    // Whatever still waits for a worker gets an answer now.
    for (auto& loop : loops_) {
        loop->answerWaiting.store(true);
        loop->wake();
    }
    waitFor([this] { return inFlight_.load() == 0; }, std::chrono::milliseconds(500));
    for (auto& loop : loops_) {
        loop->quit.store(true);
        loop->wake();
    }
    // Joined before loops_ is cleared, because ~Loop() closes the descriptors that run() uses.
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    loops_.clear();
}

}  // namespace server::http
