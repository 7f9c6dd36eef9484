// Creation, name check and sign-in against the real server.

#include <gtest/gtest.h>

#include "protocol/endpoints.h"
#include "protocol/fields.h"
#include "protocol/requests.h"
#include "server_test_support.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;

using AccountFlow = ServerTest;

// Uses the creation token straight away for a download, with no sign-in in between, so creation
// alone must open a session. The size check is an ASSERT because the download means nothing
// without a proper token.
TEST_P(AccountFlow, CreationAnswersWithATokenThatOpensTheRecord) {
    const std::string token = createAccount("runner1", "secret12", "Brazil");
    ASSERT_EQ(token.size(), 64u);
    const protocol::ReceivedRecord record = download("runner1", token);
    EXPECT_EQ(record.text("name"), "runner1");
    // Neither the password field nor a session token may come back in a downloaded record. The
    // sign-in reply differs: it carries a token inside the record.
    EXPECT_FALSE(record.has("ps"));
    EXPECT_FALSE(record.has("token"));
    // The values written at creation, and an integer in every other field.
    EXPECT_EQ(record.integer("score"), 0);
    EXPECT_EQ(record.integer("distance"), 0);
    EXPECT_EQ(record.integer("jewel"), 20);
    EXPECT_EQ(record.integer("slowDownCounter"), 3);
    EXPECT_EQ(record.integer("rhinoCounter"), 3);
    EXPECT_EQ(record.integer("transfered"), 0);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(record.integer("challenge" + std::to_string(n)), 11111);
    for (const char* key : {"adventure1", "adventure4", "character1", "character3", "powerup1", "powerup2"}) {
        EXPECT_EQ(record.integer(key), 0) << key;
    }
    // The country is read from storage directly, which shows that the value sent in the form
    // reached the account row.
    const auto stored = storage().findAccount("runner1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->country, "Brazil");
}

TEST_P(AccountFlow, AnExistingNameIsRefusedWith409) {
    createAccount("runner1");
    // Country and password both differ from the first request, so only the repeated name can cause
    // the 409.
    const Reply again = client->post(ep::create.path, protocol::creationForm("runner1", "France", "other123"));
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(storage().accountCount(), 1u);
    // Names are compared as stored: another case is another name.
    createAccount("Runner1");
    EXPECT_EQ(storage().accountCount(), 2u);
}

TEST_P(AccountFlow, NameCheckAnswersJsonExactlyForTakenNames) {
    createAccount("runner1");
    const Reply taken = client->post(ep::nameCheck.path, protocol::nameOnlyForm("runner1"));
    EXPECT_EQ(taken.status, 200);
    EXPECT_EQ(protocol::jsonKind(taken.body), protocol::JsonKind::object);
    // Near misses of the taken name: another name, another case, a trailing space, and nothing at
    // all. Each gets status 200 like the taken one, so a caller has to look at the body: a JSON
    // object means taken, no JSON means free.
    for (const char* free : {"runner2", "RUNNER1", "runner1 ", ""}) {
        const Reply reply = client->post(ep::nameCheck.path, protocol::nameOnlyForm(free));
        EXPECT_EQ(reply.status, 200) << free;
        EXPECT_EQ(protocol::jsonKind(reply.body), protocol::JsonKind::none) << free;
    }
}

TEST_P(AccountFlow, SignInReturnsTheRecordWithAFreshToken) {
    // The space inside this password is accepted at creation and must survive both forms for the
    // sign-in to match.
    const std::string creationToken = createAccount("runner1", "my secret");
    const Reply reply = signIn("runner1", "my secret");
    ASSERT_EQ(reply.status, 200);
    const auto record = protocol::readRecord(reply.body);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->has("ps"));
    // The token travels as one more field of the record, so a single reply gives the client both
    // its data and its session.
    const std::optional<std::string> token = record->text("token");
    ASSERT_TRUE(token);
    EXPECT_NE(*token, creationToken);
    EXPECT_EQ(record->integer("jewel"), 20);
    // Both sessions stay valid: a player may play on two devices.
    EXPECT_EQ(download("runner1", *token).integer("jewel"), 20);
    EXPECT_EQ(download("runner1", creationToken).integer("jewel"), 20);
}

TEST_P(AccountFlow, WrongPasswordCaseDifferingPasswordAndUnknownNameLookAlike) {
    createAccount("runner1", "Secret12");
    const Reply wrong = signIn("runner1", "Secret13");
    const Reply caseDiffers = signIn("runner1", "secret12");
    const Reply unknown = signIn("nobody99", "Secret12");
    // Status and body are the same in all three cases, so a reply does not reveal whether the name
    // exists or the password was wrong.
    for (const Reply* reply : {&wrong, &caseDiffers, &unknown}) {
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, "");
        EXPECT_EQ(protocol::jsonKind(reply->body), protocol::JsonKind::none);
    }
    // Each of the three costs one password verification, the unknown name too.
    const std::uint64_t before = server->service->passwordWork();
    // The counter was read after the three sign-ins above, so only this one counts. An unknown
    // name must still raise it by one; skipping the hash would make such replies faster and give
    // away that there is no account.
    signIn("nobody98", "Secret12");
    EXPECT_EQ(server->service->passwordWork(), before + 1);
}

TEST_P(AccountFlow, TheServerHoldsToThePanelsRulesAndStoresNothingRefused) {
    struct Case {
        const char* name;
        const char* password;
    };
    // Every row breaks one rule and pairs the bad value with a name or password accepted
    // elsewhere, so a 400 points to that rule. For length, "secret1" with 7 characters is refused
    // while "secret12" with 8 is accepted.
    const Case refused[] = {
        {"abcd", "secret12"},        // name too short
        {"ab cde", "secret12"},      // a space
        {"9lives", "secret12"},      // starts with a digit
        {"glasses", "secret12"},     // holds a removed word
        {"ab/cde", "secret12"},      // a refused character
        {"runner1", "secret1"},      // password too short
        {"runner1", "secret#12"},    // "#" cannot be typed into the password
        {"runner1", "0secret12"},    // a password cannot start with "0"
        {"runner1", "1my secret"},   // its repeat could never match
    };
    for (const Case& c : refused) {
        const Reply reply = client->post(ep::create.path, protocol::creationForm(c.name, "Germany", c.password));
        EXPECT_EQ(reply.status, 400) << c.name << " / " << c.password;
        EXPECT_FALSE(reply.body.empty());
    }
    EXPECT_EQ(storage().accountCount(), 0u);
}

TEST_P(AccountFlow, CreationNeedsEveryStartingValueAsAnInteger) {
    auto form = protocol::creationForm("runner1", "Germany", "secret12");
    for (auto& field : form) {
        // "20.0" equals the usual starting value 20 as a number but is not written as an integer,
        // so the form must be refused rather than rounded or converted.
        if (field.name == "jewel") field.value = "20.0";
    }
    EXPECT_EQ(client->post(ep::create.path, form).status, 400);
    // Built afresh because the loop above spoiled the jewel field; otherwise the second 400 could
    // come from that and not from the missing challenge7.
    form = protocol::creationForm("runner1", "Germany", "secret12");
    std::erase_if(form, [](const protocol::FormField& f) { return f.name == "challenge7"; });
    EXPECT_EQ(client->post(ep::create.path, form).status, 400);
    EXPECT_EQ(storage().accountCount(), 0u);
}

// Runs each test of this suite once per entry of backends, so all storage backends listed there
// must behave alike.
INSTANTIATE_TEST_SUITE_P(Backends, AccountFlow, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
