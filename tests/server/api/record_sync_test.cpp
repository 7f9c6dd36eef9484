// Record download, full write-back in both orders, the shop's write, and the
// session token that guards them.

#include <gtest/gtest.h>

#include "protocol/endpoints.h"
#include "protocol/fields.h"
#include "protocol/requests.h"
#include "server_test_support.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;
using protocol::WriteBackOrder;

// A record where every field holds its own value.
Values distinctValues(std::int32_t base) {
    // Counts up from base, so a value stored under the wrong key shows up as a wrong number. The
    // transfer mark is set to 0 last, so a 1 read back later cannot have come from these values.
    Values values;
    std::int32_t next = base;
    for (const std::string_view key : protocol::recordIntegerKeys()) values[std::string(key)] = next++;
    values["transfered"] = 0;
    return values;
}

// Each test begins with its own server and one account, runner1, whose creation token is kept for
// the requests that follow.
class RecordSync : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check
        // createAccount would go on to use a client that was never made.
        if (IsSkipped()) return;
        token = createAccount("runner1");
    }
    std::string token;
};

TEST_P(RecordSync, FullWriteBackInBothOrdersReplacesEveryFieldAndMarksTheTransfer) {
    // The second pass writes over the first one's record. The key at position i goes from 100 + i
    // to 500 + i, so a field that the second order failed to replace would still hold its old
    // value and fail the comparison.
    for (const WriteBackOrder order : {WriteBackOrder::signInAndUnlock, WriteBackOrder::endOfRun}) {
        const Values values = distinctValues(order == WriteBackOrder::endOfRun ? 500 : 100);
        const Reply reply = client->post(ep::writeBack.path, writeBackFields(order, "runner1", values, token));
        ASSERT_EQ(reply.status, 200) << reply.body;
        const protocol::ReceivedRecord record = download("runner1", token);
        for (const auto& [key, value] : values) {
            // Sent as 0 but stored as 1, so it is checked on its own below.
            if (key == "transfered") continue;
            EXPECT_EQ(record.integer(key), value) << key;
        }
        EXPECT_EQ(record.integer("transfered"), 1);
    }
}

TEST_P(RecordSync, EveryWriteBackSetsTransferedEvenIfTheFormSaysOtherwise) {
    auto fields = writeBackFields(WriteBackOrder::endOfRun, "runner1", distinctValues(1), token);
    for (auto& field : fields) {
        if (field.name == "transfered") field.value = "0";
    }
    ASSERT_EQ(client->post(ep::writeBack.path, fields).status, 200);
    EXPECT_EQ(download("runner1", token).integer("transfered"), 1);
}

TEST_P(RecordSync, ShopWriteReplacesOnlyItsFourTotals) {
    // Starting at 1000 keeps the earlier values well away from the small totals 6, 3 and 57 that
    // the shop sends, so a total that was not replaced is noticed.
    const Values before = distinctValues(1000);
    ASSERT_EQ(client->post(ep::writeBack.path, writeBackFields(WriteBackOrder::endOfRun, "runner1", before, token))
                  .status,
              200);
    // The rhino-ride order: "name", "score", "rhinoCounter", "slowDownCounter", "jewel".
    const Reply reply = client->post(ep::shopWrite.path, {{"name", "runner1"},
                                                          {"score", "4000"},
                                                          {"rhinoCounter", "6"},
                                                          {"slowDownCounter", "3"},
                                                          {"jewel", "57"},
                                                          {"token", token}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    const protocol::ReceivedRecord record = download("runner1", token);
    EXPECT_EQ(record.integer("score"), 4000);
    EXPECT_EQ(record.integer("rhinoCounter"), 6);
    EXPECT_EQ(record.integer("slowDownCounter"), 3);
    EXPECT_EQ(record.integer("jewel"), 57);
    // A sample of the fields that the shop's form does not carry. They must still hold what the
    // write-back stored, and at() throws if a name here is not among the values.
    for (const char* key : {"distance", "challenge3", "adventure2", "character1", "powerup2"}) {
        EXPECT_EQ(record.integer(key), before.at(key)) << key;
    }
}

TEST_P(RecordSync, AccountRequestsWithoutTheRightTokenAre401AndChangeNothing) {
    const std::string other = createAccount("runner2");
    const Values values = distinctValues(77);
    const std::string wrongToken(64, 'a');
    struct Case {
        const char* what;
        std::vector<protocol::FormField> fields;
    };
    auto withToken = [&](const std::string& t) { return writeBackFields(WriteBackOrder::endOfRun, "runner1", values, t); };
    auto withoutToken = withToken("");
    // Counts on the form having the token as its last field, even when the token is empty. If
    // another field came last, this case would test a missing value instead of a missing token.
    withoutToken.pop_back();
    const Case cases[] = {
        {"wrong token", withToken(wrongToken)},
        {"another account's token", withToken(other)},
        {"no token", withoutToken},
        {"malformed token", withToken("not-a-token")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client->post(ep::writeBack.path, c.fields).status, 401) << c.what;
        // The shop's write takes the same fields' name and token: the same refusals.
        std::vector<protocol::FormField> shop = {
            {"name", "runner1"}, {"score", "1"}, {"rhinoCounter", "1"}, {"slowDownCounter", "1"}, {"jewel", "1"}};
        // Copies the token field only if the case has one, so the "no token" case sends the shop's
        // form without it too.
        for (const protocol::FormField& field : c.fields) {
            if (field.name == "token") shop.push_back(field);
        }
        EXPECT_EQ(client->post(ep::shopWrite.path, shop).status, 401) << "shop write, " << c.what;
    }
    EXPECT_EQ(client->post(ep::record.path, protocol::recordDownloadForm("runner1", wrongToken)).status, 401);
    EXPECT_EQ(client->post(ep::record.path, protocol::nameOnlyForm("runner1")).status, 401);
    const protocol::ReceivedRecord record = download("runner1", token);
    // These are the values of a new account. A write-back that got through would have left at
    // least 77 in jewel and 1 in the transfer mark, and a shop write would have left 1 in jewel
    // and in score.
    EXPECT_EQ(record.integer("jewel"), 20);
    EXPECT_EQ(record.integer("score"), 0);
    EXPECT_EQ(record.integer("transfered"), 0);
    // Nor did the other account's own token change its own record.
    EXPECT_EQ(download("runner2", other).integer("jewel"), 20);
}

TEST_P(RecordSync, AnExpiredSessionIsRefused) {
    // Moves the server's clock 181 days ahead, which is 15,638,400 seconds, without any waiting.
    // The token from SetUp was issued before the jump.
    server->now += std::int64_t{181} * 24 * 60 * 60;
    EXPECT_EQ(client->post(ep::record.path, protocol::recordDownloadForm("runner1", token)).status, 401);
    // Signing in again gives a new session.
    const Reply reply = signIn("runner1", "secret12");
    const auto record = protocol::readRecord(reply.body);
    // Both the record and its token are checked here because the next line dereferences them. The
    // download then shows that the account outlived its session.
    ASSERT_TRUE(record && record->text("token"));
    EXPECT_EQ(download("runner1", *record->text("token")).integer("jewel"), 20);
}

TEST_P(RecordSync, ValuesThatAreNoDecimalThirtyTwoBitIntegerAre400AndNothingIsWritten) {
    // The two long numbers lie just outside the range, one above 2147483647 and one below
    // -2147483648. The others are text, a fraction, nothing at all, a leading space, an exponent
    // and a hexadecimal number, which a lenient parser might accept in part.
    const char* bad[] = {"abc", "1.5", "2147483648", "-2147483649", "", " 5", "5e2", "0x1F"};
    for (const char* value : bad) {
        // The rest of the form is valid, so the refusal can only be due to challenge5, and the
        // reply has to name that field.
        auto fields = writeBackFields(WriteBackOrder::endOfRun, "runner1", distinctValues(9), token);
        for (auto& field : fields) {
            if (field.name == "challenge5") field.value = value;
        }
        const Reply reply = client->post(ep::writeBack.path, fields);
        EXPECT_EQ(reply.status, 400) << '"' << value << '"';
        EXPECT_NE(reply.body.find("challenge5"), std::string::npos) << reply.body;
    }
    auto missing = writeBackFields(WriteBackOrder::endOfRun, "runner1", distinctValues(9), token);
    // A field that is absent is refused just like one with a bad value, not taken as zero.
    std::erase_if(missing, [](const protocol::FormField& f) { return f.name == "rhinoCounter"; });
    EXPECT_EQ(client->post(ep::writeBack.path, missing).status, 400);
    EXPECT_EQ(client->post(ep::shopWrite.path, {{"name", "runner1"}, {"score", "x"}, {"rhinoCounter", "1"},
                                                {"slowDownCounter", "1"}, {"jewel", "1"}, {"token", token}})
                  .status,
              400);
    // Read after all the refusals, so one partial write by any of them would show here.
    const protocol::ReceivedRecord record = download("runner1", token);
    EXPECT_EQ(record.integer("jewel"), 20);
    EXPECT_EQ(record.integer("challenge1"), 11111);
    // The edges of the range are values like any other.
    auto edges = writeBackFields(WriteBackOrder::endOfRun, "runner1", distinctValues(9), token);
    for (auto& field : edges) {
        if (field.name == "score") field.value = "-2147483648";
        if (field.name == "distance") field.value = "2147483647";
    }
    ASSERT_EQ(client->post(ep::writeBack.path, edges).status, 200);
    // Written as a subtraction because 2147483648 does not fit in an int, so -2147483648 would be
    // a negated wider type.
    EXPECT_EQ(download("runner1", token).integer("score"), -2147483647 - 1);
}

TEST_P(RecordSync, ADeletedAccountsSessionsGoWithIt) {
    // Deleted directly in the storage and not by a request, so the running server has to notice on
    // the token's next use.
    ASSERT_TRUE(storage().deleteAccount("runner1"));
    EXPECT_EQ(client->post(ep::record.path, protocol::recordDownloadForm("runner1", token)).status, 401);
    // The name is free again, and a new account of that name does not inherit the old session.
    createAccount("runner1");
    // The token returned by the second creation is ignored on purpose: this one still belongs to
    // the deleted account.
    EXPECT_EQ(client->post(ep::record.path, protocol::recordDownloadForm("runner1", token)).status, 401);
}

// Runs each test above once per entry of backends; the fixture passes the entry to its
// TestDatabase.
INSTANTIATE_TEST_SUITE_P(Backends, RecordSync, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
