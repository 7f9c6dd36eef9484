// The classification of a finished request and the debug-log lines of each caller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/banners.h"
#include "online/reply_kind.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

namespace {

using game::online::Caller;
using game::online::ReplyForm;
using game::online::ReplyKind;
using platform::net::HttpResponse;

// The successful baseline: done, status 200 and no error flag, so only the body and the expected
// form can change how it is classified.
HttpResponse finished(std::string body) {
    HttpResponse response;
    response.done = true;
    response.status = 200;
    response.body = std::move(body);
    return response;
}

// The status and body stay at their defaults, since no HTTP answer arrived.
HttpResponse networkFailure() {
    HttpResponse response;
    response.done = true;
    response.networkError = true;
    response.error = "Couldn't connect to server";
    return response;
}

// Starts from a finished reply with a non-empty body, so a test that expects a failure shows that
// the error flag counts and not the text. For 503 the error reads "HTTP 503".
HttpResponse httpFailure(long status) {
    HttpResponse response = finished("no valid session token\n");
    response.httpError = true;
    response.status = status;
    response.error = "HTTP " + std::to_string(status);
    return response;
}

// Each row meets the condition of its expected kind, and the first three also meet a later one,
// which fixes the order: network error, HTTP error, not done, then the body. The expected
// "malformed reply" error belongs to the row with broken JSON.
TEST(ReplyKind, TheFirstTestThatHoldsDecides) {
    const test_support::ExpectLoggedError expect("json: malformed reply");
    struct Case {
        const char* what;
        HttpResponse response;
        ReplyForm form;
        ReplyKind expected;
    };
    HttpResponse networkAndHttp = httpFailure(500);
    networkAndHttp.networkError = true;
    // The body is valid JSON but done keeps its default, so the result would be data if the body
    // were looked at first.
    HttpResponse notDone;
    notDone.body = "{\"name\":\"x\"}";
    // Clearing done leaves the HTTP error set, so this response qualifies both as an HTTP failure
    // and as not done.
    HttpResponse httpButNotDone = httpFailure(401);
    httpButNotDone.done = false;
    const std::vector<Case> cases = {
        {"network error before everything", networkAndHttp, ReplyForm::json, ReplyKind::networkFailure},
        {"HTTP error before not done", httpButNotDone, ReplyForm::json, ReplyKind::httpFailure},
        {"not done before the body", notDone, ReplyForm::json, ReplyKind::notDone},
        {"empty body", finished(""), ReplyForm::json, ReplyKind::noData},
        {"plain text", finished("hello"), ReplyForm::json, ReplyKind::noData},
        {"a lone number", finished("42"), ReplyForm::json, ReplyKind::noData},
        {"broken JSON", finished("{\"name\":"), ReplyForm::json, ReplyKind::noData},
        {"an object", finished("{\"name\":\"x\"}"), ReplyForm::json, ReplyKind::data},
        {"an array", finished("[]"), ReplyForm::json, ReplyKind::data},
        {"an empty plain-text reply", finished(""), ReplyForm::plainText, ReplyKind::data},
        {"a plain-text rank", finished("17"), ReplyForm::plainText, ReplyKind::data},
    };
    const platform::log::Capture quiet;
    for (const Case& c : cases) {
        // The same body can give different kinds: an empty reply is noData when JSON is expected
        // but data as plain text, and a bare number counts as data only in the plain-text form.
        EXPECT_EQ(game::online::classify(c.response, c.form), c.expected) << c.what;
    }
}

// Neither the body nor its form matters for a write: an empty reply and arbitrary text both count
// as success.
TEST(ReplyKind, AWriteSucceedsWithNeitherANetworkNorAnHttpError) {
    EXPECT_TRUE(game::online::writeSucceeded(finished("")));
    EXPECT_TRUE(game::online::writeSucceeded(finished("anything at all")));
    EXPECT_FALSE(game::online::writeSucceeded(networkFailure()));
    EXPECT_FALSE(game::online::writeSucceeded(httpFailure(401)));
}

// The capture lives only for this call, so the returned lines are those of a single logReply() and
// nothing carries over between the comparisons. The caller passes the kind in directly, without
// classify().
std::vector<std::string> linesOf(Caller caller, ReplyKind kind, const HttpResponse& response, std::size_t keys = 0) {
    const platform::log::Capture capture;
    game::online::logReply(caller, kind, response, keys);
    return capture.lines();
}

using Lines = std::vector<std::string>;

// Lines are compared as whole vectors, so an extra line, a missing line or a swapped order fails.
// The banners differ between callers even for the same failure, down to the spacing inside the
// dashes, so they can't be merged into one text.
TEST(Banners, EachCallerWritesItsOwnLines) {
    const HttpResponse net = networkFailure();
    const HttpResponse http = httpFailure(503);
    const HttpResponse empty = finished("");
    const std::string err = "---------------- ERROR ----------------";
    const std::string noData = "---------------- NO DATA ----------------";

    // The main page's refresh and the shop's downloads.
    EXPECT_EQ(linesOf(Caller::refreshOrShop, ReplyKind::networkFailure, net),
              (Lines{"---------------- ERROR network----------------", net.error}));
    EXPECT_EQ(linesOf(Caller::refreshOrShop, ReplyKind::httpFailure, http),
              (Lines{"---------------- ERROR http----------------", http.error}));
    EXPECT_EQ(linesOf(Caller::refreshOrShop, ReplyKind::noData, empty), Lines{noData});
    EXPECT_EQ(linesOf(Caller::refreshOrShop, ReplyKind::data, finished("{}"), 0), Lines{});

    // The sign-in and after-creation downloads.
    EXPECT_EQ(linesOf(Caller::accountPanel, ReplyKind::networkFailure, net),
              (Lines{"---------------- network ERROR ----------------", net.error}));
    EXPECT_EQ(linesOf(Caller::accountPanel, ReplyKind::httpFailure, http), (Lines{err, http.error}));
    EXPECT_EQ(linesOf(Caller::accountPanel, ReplyKind::noData, empty), Lines{noData});
    // The count in the second line comes from the keys argument, not from the body: the reply is
    // an empty object and 24 is still printed.
    EXPECT_EQ(linesOf(Caller::accountPanel, ReplyKind::data, finished("{}"), 24),
              (Lines{"---------------- JSON DATA ----------------", "jsonData.Count:24"}));

    // The name check: no line for a network failure, none for a taken name.
    EXPECT_EQ(linesOf(Caller::nameCheck, ReplyKind::networkFailure, net), Lines{});
    EXPECT_EQ(linesOf(Caller::nameCheck, ReplyKind::httpFailure, http), (Lines{err, http.error}));
    EXPECT_EQ(linesOf(Caller::nameCheck, ReplyKind::noData, empty), Lines{noData});
    EXPECT_EQ(linesOf(Caller::nameCheck, ReplyKind::data, finished("{}")), Lines{});

    // News and rank log their HTTP failures only; the table logs nothing.
    for (const Caller caller : {Caller::news, Caller::rank}) {
        EXPECT_EQ(linesOf(caller, ReplyKind::networkFailure, net), Lines{});
        EXPECT_EQ(linesOf(caller, ReplyKind::httpFailure, http), (Lines{err, http.error}));
        EXPECT_EQ(linesOf(caller, ReplyKind::data, empty), Lines{});
    }
    // The response carries an error text for each kind here, so the empty result shows that the
    // caller decides and not a lack of anything to print.
    for (const ReplyKind kind : {ReplyKind::networkFailure, ReplyKind::httpFailure, ReplyKind::data}) {
        EXPECT_EQ(linesOf(Caller::leaderboard, kind, http), Lines{});
    }
    // A request not done writes nothing for anyone.
    for (const Caller caller : {Caller::refreshOrShop, Caller::accountPanel, Caller::nameCheck, Caller::news}) {
        EXPECT_EQ(linesOf(caller, ReplyKind::notDone, HttpResponse{}), Lines{});
    }
}

// The last argument of logWrite() decides whether the error text comes before "didnt write". With
// true, a 401 gives "HTTP 401" and then "didnt write"; with false, the network failure's text is
// left out. A successful write logs one line even with true.
TEST(Banners, WritesLogDoneOrTheErrorAndDidntWrite) {
    {
        const platform::log::Capture capture;
        game::online::logWrite(true, finished(""), true);
        EXPECT_EQ(capture.lines(), Lines{"done write"});
    }
    {
        const platform::log::Capture capture;
        game::online::logWrite(false, httpFailure(401), true);
        EXPECT_EQ(capture.lines(), (Lines{"HTTP 401", "didnt write"}));
    }
    {
        const platform::log::Capture capture;
        game::online::logWrite(false, networkFailure(), false);
        EXPECT_EQ(capture.lines(), Lines{"didnt write"});
    }
}

}  // namespace
