#pragma once
// The full write-backs this session has sent and not yet heard back from.
//
// Every write-back reads the account keys when it is built, so a later one
// carries everything an earlier one did. When replies come back out of order,
// only the success of the latest started write-back may clear the device's
// "unsent" mark (unsent_record.h); an earlier success says nothing about what
// was stored since.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net/http_client.h"

namespace game::online {

class WriteBackLedger {
public:
    using Serial = std::uint64_t;

    // A new write-back is on its way; returns its serial.
    Serial begin();
    // The HTTP request carrying it (so that it can be dropped with the link).
    void attach(Serial serial, platform::net::HttpClient::RequestId request);
    // Its reply came (or it was never sent).
    void end(Serial serial);

    bool isLatest(Serial serial) const { return serial == latest_; }
    std::size_t inFlight() const { return entries_.size(); }
    std::vector<platform::net::HttpClient::RequestId> requestsInFlight() const;

private:
    struct Entry {
        Serial serial = 0;
        platform::net::HttpClient::RequestId request = 0;
    };
    Serial latest_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace game::online
