#pragma once
// The server's own time for each request, from its request log.
//
// wrk times a request from its first byte sent to its reply's last byte read;
// the server's log line times it from the first byte the server read to the
// reply handed to the socket. Where the two p99s are far apart, the time went
// before the server read the request (its network thread busy elsewhere) or to
// the machine, not to the route or the database.

#include <filesystem>
#include <fstream>
#include <string>

#include "latency.h"

namespace bench {

class RequestLogTail {
public:
    explicit RequestLogTail(std::filesystem::path file) : file_(std::move(file)) {}

    // The times of the request lines written since the last call.
    Latencies next();

private:
    std::filesystem::path file_;
    std::streamoff read_ = 0;
    std::string partial_;  // a line still being written
};

}  // namespace bench
