/*
 * Numbers the write-backs from 1 and keeps an entry for each until its end. Ending one does not
 * lower latest_, so a finished write-back still counts as the latest until another begins.
 */
#include "online/write_back_ledger.h"

#include <algorithm>

namespace game::online {

WriteBackLedger::Serial WriteBackLedger::begin() {
    ++latest_;
    entries_.push_back({latest_, 0});
    return latest_;
}

void WriteBackLedger::attach(Serial serial, platform::net::HttpClient::RequestId request) {
    for (Entry& entry : entries_) {
        if (entry.serial == serial) entry.request = request;
    }
}

void WriteBackLedger::end(Serial serial) {
    std::erase_if(entries_, [serial](const Entry& entry) { return entry.serial == serial; });
}

std::vector<platform::net::HttpClient::RequestId> WriteBackLedger::requestsInFlight() const {
    std::vector<platform::net::HttpClient::RequestId> ids;
    for (const Entry& entry : entries_) {
        // A request of 0 means begun but not yet attached.
        if (entry.request != 0) ids.push_back(entry.request);
    }
    return ids;
}

}  // namespace game::online
