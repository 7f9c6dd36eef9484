// What the network layer costs the frame: poll() with nothing and with requests
// waiting on a silent server, reading a leaderboard reply, encoding a full
// record write-back.

#include "platform/net/http_client.h"
#include "platform/net/json_reader.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::net::HttpClient;
using platform::net::HttpRequest;

// Listens on 127.0.0.1 but never accepts: the kernel completes the connections,
// the requests go out, and no answer ever comes, so transfers stay in flight.
class SilentServer {
public:
    // Binds to port 0, so the kernel picks a free port and no fixed number can clash with another
    // program. The port is known only after bind(), which is why getsockname() reads it back last.
    SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // Zeroing the structure is what leaves sin_port at 0.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The || chain stops at the first failure, so no call works on a socket that an earlier
        // step failed to set up. The backlog of 128 leaves ample room for the ten connections that
        // are never accepted.
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 128) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("bench: cannot listen on loopback");
        }
        // The kernel reports the port in network byte order; url() needs it in host order.
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }
    // The object owns its descriptor, and a copy would close the same one a second time.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/userlogdb.php"; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// The baseline: what a frame pays for poll() when no request was ever sent.
void BM_PollIdle(benchmark::State& state) {
    HttpClient client;
    for (auto _ : state) client.poll();
}
BENCHMARK(BM_PollIdle);

void BM_PollWithRequestsWaiting(benchmark::State& state) {
    // Declared before the client, so it is destroyed after it and the port keeps listening as long
    // as the client has transfers open.
    const SilentServer server;
    HttpClient client;
    for (int i = 0; i < state.range(0); ++i) {
        HttpRequest request;
        request.method = HttpRequest::Method::post;
        request.url = server.url();
        request.form = {{"name", "player" + std::to_string(i)}};
        client.send(request, [](const platform::net::HttpResponse&) {});
    }
    for (int i = 0; i < 100; ++i) client.poll();  // connect and send before measuring
    for (auto _ : state) client.poll();
    // Shows that the measurement was valid: it should equal the argument, 1 or 10. A lower number
    // means transfers ended and poll() had less to look after.
    state.counters["inFlight"] = static_cast<double>(client.inFlight());
}
BENCHMARK(BM_PollWithRequestsWaiting)->Arg(1)->Arg(10);

// Builds the reply with its numbers as quoted strings, so the reader has to convert them. Row 2,
// for example, holds distance "4998" and score "89986". Zero rows still give valid JSON with an
// empty array.
std::string leaderboardText(int rows) {
    std::string text = "{\"employees\":[";
    for (int i = 0; i < rows; ++i) {
        // The comma goes before every row but the first, as JSON allows none after the last.
        if (i > 0) text += ',';
        text += "{\"name\":\"player" + std::to_string(i) + "\",\"distance\":\"" + std::to_string(5000 - i) +
                "\",\"score\":\"" + std::to_string(90000 - 7 * i) + "\",\"country\":\"Côte d'Ivoire\"}";
    }
    return text + "]}";
}

void BM_ReadLeaderboard(benchmark::State& state) {
    const std::string text = leaderboardText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto board = platform::net::parseJson(text);
        const auto rows = (*board)["employees"];
        std::int64_t total = 0;
        // A score that is missing or not a number counts as 0. The sum makes the loop read every
        // row; for 100 rows it is 8965350.
        for (std::size_t i = 0; i < rows.size(); ++i) total += rows[i]["score"].integer().value_or(0);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadLeaderboard)->Arg(100);

void BM_EncodeRecordWriteBack(benchmark::State& state) {
    // The name holds a non-ASCII letter, a space and @ signs, which form encoding has to escape.
    // With the loops below the record comes to 18 fields, built once outside the measured loop.
    std::vector<platform::net::FormField> fields = {{"name", "Zoë k@L@lO@k"}, {"score", "123456"},
                                                    {"distance", "4321"},       {"jewel", "-5"}};
    for (int i = 1; i <= 7; ++i) fields.push_back({"challenge" + std::to_string(i), "12121"});
    for (int i = 1; i <= 4; ++i) fields.push_back({"adventure" + std::to_string(i), "1"});
    for (int i = 1; i <= 3; ++i) fields.push_back({"character" + std::to_string(i), "0"});
    for (auto _ : state) benchmark::DoNotOptimize(platform::net::encodeForm(fields));
}
BENCHMARK(BM_EncodeRecordWriteBack);

}  // namespace

BENCHMARK_MAIN();
