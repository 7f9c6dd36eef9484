// Hostile and malformed requests: a clear refusal, and nothing stored.

#include <gtest/gtest.h>

#include "protocol/endpoints.h"
#include "protocol/leaderboard.h"
#include "protocol/requests.h"
#include "server/core/log.h"
#include "server_test_support.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

using HostileInput = ServerTest;

const std::string tenKilobytes(10 * 1024, 'x');
// C3 opens a two-byte sequence that 28 can't continue, and FF never occurs in UTF-8. The literal
// is split because c, d and e are hex digits and would otherwise be read as part of the last
// escape.
const std::string invalidUtf8 = "ab\xC3\x28\xFF" "cde";

TEST_P(HostileInput, HostileNamesAtCreationAreRefusedAndNothingIsStored) {
    // The last name is built with its length, 8, since the string would otherwise end at the zero
    // byte and be the harmless "nul".
    const std::string names[] = {
        "x' OR '1'='1",
        "bob');DROP TABLE accounts;--",
        "admin\"--",  // looks hostile, yet a legal name: see below
        tenKilobytes,
        invalidUtf8,
        std::string("nul\0name", 8),
    };
    // Must exist before the first request, as the lines of all the refusals are counted from it
    // below.
    const server::log::Capture capture;
    int refused = 0;
    for (const std::string& name : names) {
        const Reply reply = client->post(ep::create.path, protocol::creationForm(name, "Germany", "secret12"));
        if (name == "admin\"--") {
            // A legal name despite its look: stored exactly, and harmless.
            EXPECT_EQ(reply.status, 200);
            continue;
        }
        ++refused;
        EXPECT_EQ(reply.status, 400) << name.substr(0, 30);
        // The reply has to say which field was wrong, not only that the request was refused.
        EXPECT_NE(reply.body.find("name"), std::string::npos) << reply.body;
    }
    // Five of the six names were refused, so the one account is the legal name.
    EXPECT_EQ(storage().accountCount(), 1u);
    ASSERT_TRUE(storage().findAccount("admin\"--"));
    // Every refusal is logged with its reason, and no line carries a value sent.
    int refusalLines = 0;
    for (const std::string& line : capture.lines()) {
        if (line.find("refused (400)") != std::string::npos) ++refusalLines;
        EXPECT_EQ(line.find("secret12"), std::string::npos) << line;
        EXPECT_EQ(line.find("DROP TABLE"), std::string::npos) << line;
    }
    // Exactly one line per refusal: a missing line and a doubled one both fail.
    EXPECT_EQ(refusalLines, refused);
}

TEST_P(HostileInput, ALegalNameWithQuotesTravelsIntactThroughEveryReply) {
    // Quote, semicolon, angle brackets and ampersand each mean something in JSON, SQL, HTML or a
    // form, so a missing or doubled escape on the way would change the name.
    const std::string name = "Zo\"e;--<b>&x";
    const std::string token = createAccount(name);
    EXPECT_EQ(download(name, token).text("name"), name);
    const protocol::LeaderboardRead read = protocol::readLeaderboard(client->get(ep::leaderboard.path).body);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].name, name);
    EXPECT_EQ(client->post(ep::rank.path, protocol::nameOnlyForm(name)).body, "1");
}

TEST_P(HostileInput, LookupsRefuseNamesNoAccountCanHave) {
    // Gives the lookups below a row to find: if the OR in the name were run as SQL it would match
    // this account, and the reply would not be empty.
    createAccount("runner1");
    for (const std::string& name : {tenKilobytes, invalidUtf8}) {
        EXPECT_EQ(client->post(ep::nameCheck.path, protocol::nameOnlyForm(name)).status, 400);
        EXPECT_EQ(client->post(ep::rank.path, protocol::nameOnlyForm(name)).status, 400);
        // A sign-in with an impossible name is a 400, while a legal name that nobody has gets an
        // empty body, as the lines below show.
        EXPECT_EQ(client->post(ep::record.path, protocol::signInForm(name, "secret12")).status, 400);
    }
    // SQL in a lookup is only a name that nobody has.
    EXPECT_EQ(client->post(ep::nameCheck.path, protocol::nameOnlyForm("x' OR '1'='1")).body, "");
    EXPECT_EQ(client->post(ep::record.path, protocol::signInForm("x' OR '1'='1", "' OR '1'='1")).body, "");
    EXPECT_EQ(storage().accountCount(), 1u);
}

TEST_P(HostileInput, MalformedFormsAre400) {
    const char* bodies[] = {
        "name=%zz",                                  // a broken escape
        "name=runner1&name=runner2",                 // which one?
        "=x",                                        // names no field
    };
    for (const char* body : bodies) {
        const Reply reply = client->postBody(ep::nameCheck.path, body);
        EXPECT_EQ(reply.status, 400) << body;
        // The text shows that reading the form failed; a form that was read but held a bad name
        // would be refused with 400 as well.
        EXPECT_NE(reply.body.find("malformed form"), std::string::npos) << reply.body;
    }
}

TEST_P(HostileInput, BodiesPastTheLimitAre413) {
    // The body is 14 + 20480 = 20494 bytes, and what is over the limit is the size alone: the
    // field is one the endpoint knows.
    const std::string huge = "suggestionTxt=" + std::string(20 * 1024, 'a');
    const Reply reply = client->postBody(ep::suggestion.path, huge);
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(storage().suggestions().empty());
    // Sent in chunks, without a length up front, the limit holds as well.
    const Reply chunked = client->postBody(ep::suggestion.path, huge, {"Transfer-Encoding: chunked"});
    EXPECT_EQ(chunked.status, 413);
    EXPECT_TRUE(storage().suggestions().empty());
}

TEST_P(HostileInput, WrongMethodsAndUnknownPaths) {
    // A known path with the wrong method is 405, in both directions, while a path that is not
    // served is 404.
    EXPECT_EQ(client->get(ep::record.path).status, 405);
    EXPECT_EQ(client->postBody(ep::news.path, "").status, 405);
    EXPECT_EQ(client->get("userlogdb.php.bak").status, 404);
    EXPECT_EQ(client->get("../etc/passwd").status, 404);
    // After the refusals the server still answers an ordinary request.
    EXPECT_EQ(client->get("healthz").status, 200);
}

// Refusals must not depend on the database behind the server, so every backend runs the same
// requests.
INSTANTIATE_TEST_SUITE_P(Backends, HostileInput, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
