#pragma once
// A TCP port on 127.0.0.1 that is bound but never listens: connecting to it is
// refused at once (a network failure), and no other test can take it while
// this lives.

#include <string>

namespace test_support {

class RefusingPort {
public:
    // Throws when no loopback port can be bound.
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace test_support
