#include "online/reply_kind.h"

#include "platform/net/json_reader.h"

namespace game::online {

ReplyKind classify(const platform::net::HttpResponse& response, ReplyForm form) {
    if (response.networkError) return ReplyKind::networkFailure;
    if (response.httpError) return ReplyKind::httpFailure;
    if (!response.done) return ReplyKind::notDone;
    if (form == ReplyForm::plainText) return ReplyKind::data;
    // A body that starts like JSON but is broken is logged by the reader and
    // counts as no data: nothing of it can be applied.
    const platform::net::JsonParse parsed = platform::net::parseJsonText(response.body);
    return parsed.outcome == platform::net::JsonParse::Outcome::value ? ReplyKind::data : ReplyKind::noData;
}

bool writeSucceeded(const platform::net::HttpResponse& response) {
    return response.done && !response.networkError && !response.httpError;
}

}  // namespace game::online
