/*
 * Turns the outcome of a server call into debug log lines. Reads go through logReply(), where the
 * kind of reply and the caller together pick the lines, and writes go through logWrite(); neither
 * changes any state.
 */
#include "online/banners.h"

#include <string>

#include "platform/core/log.h"

namespace game::online {
namespace {

// Two separate warnings, the banner first and the error text on a line of its own.
void failure(std::string_view line, const platform::net::HttpResponse& response) {
    platform::log::warning(line);
    platform::log::warning(response.error);
}

}  // namespace

// Some pairs are silent on purpose of the table below: a network failure is logged for
// refreshOrShop and accountPanel only, an HTTP failure for every caller but the leaderboard.
void logReply(Caller caller, ReplyKind kind, const platform::net::HttpResponse& response, std::size_t recordKeys) {
    switch (kind) {
        case ReplyKind::networkFailure:
            if (caller == Caller::refreshOrShop) failure(banner::errorNetwork, response);
            if (caller == Caller::accountPanel) failure(banner::networkError, response);
            return;
        case ReplyKind::httpFailure:
            if (caller == Caller::refreshOrShop) {
                failure(banner::errorHttp, response);
            } else if (caller != Caller::leaderboard) {
                failure(banner::error, response);
            }
            return;
        case ReplyKind::notDone:
            return;
        case ReplyKind::noData:
            if (caller == Caller::refreshOrShop || caller == Caller::accountPanel || caller == Caller::nameCheck) {
                platform::log::info(banner::noData);
            }
            return;
        case ReplyKind::data:
            if (caller == Caller::accountPanel) {
                platform::log::info(banner::jsonData);
                // The count is whatever the caller passed; left at its default, the line reads
                // "jsonData.Count:0".
                platform::log::info(std::string(banner::jsonDataCount) + std::to_string(recordKeys));
            }
            return;
    }
}

void logWrite(bool succeeded, const platform::net::HttpResponse& response, bool withErrorText) {
    if (succeeded) {
        platform::log::info(banner::doneWrite);
        return;
    }
    // The error text comes before "didnt write", the reverse of failure(), where the banner leads.
    if (withErrorText) platform::log::warning(response.error);
    platform::log::warning(banner::didntWrite);
}

}  // namespace game::online
