// The refresh and sign-in applies on records read from reply texts, the stop at
// a faulty field, and the transfer of the guest progress.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "online/record_apply.h"
#include "online/transfer.h"
#include "online_test_support.h"
#include "platform/core/log.h"
#include "protocol/record.h"

namespace {

using game::online::RefreshScope;
using onlinetest::KeyValues;
using onlinetest::readKeys;

// A full record as the server writes it, every value distinct so that a key
// stored from the wrong field shows.
nlohmann::json fullRecord() {
    // Worlds and characters alternate between 1 and 0, so a value stored under its neighbour's key
    // gives a wrong result.
    nlohmann::json record = {{"name", "runner1"},   {"score", 1500},      {"distance", 321},
                             {"jewel", 44},         {"adventure1", 1},    {"adventure2", 0},
                             {"adventure3", 1},     {"adventure4", 0},    {"character1", 1},
                             {"character2", 0},     {"character3", 1},    {"powerup1", 1},
                             {"powerup2", 1},       {"slowDownCounter", 6}, {"rhinoCounter", 9},
                             {"transfered", 1},     {"token", "abc"}};
    // Gives 11112 to 11118, one code per challenge and none equal to the fresh code 11111.
    for (int n = 1; n <= 7; ++n) record["challenge" + std::to_string(n)] = 11111 + n;
    return record;
}

// Goes through text and readRecord, so the tests cover the parsing as well as the apply. If the
// text is rejected, the expectation fails and an empty record is returned, which avoids reading an
// empty optional.
protocol::ReceivedRecord read(const nlohmann::json& record) {
    const std::optional<protocol::ReceivedRecord> received = protocol::readRecord(record.dump());
    EXPECT_TRUE(received);
    return received.value_or(protocol::ReceivedRecord{});
}

// Every account key at 7, so that a key the apply did not touch shows.
void fillAccountKeys(platform::PrefsStore& store) {
    // No field of fullRecord() holds 7, so a 7 found later can only be a key that was left alone.
    for (const std::string& key : onlinetest::accountKeys()) store.setInt(key, 7);
}

// The mapping from server fields to store keys, written out by hand: adventure1 goes to
// world1online, powerup1 to extraMagnetonline, powerup2 to extraSuperonline. A new record field
// needs an entry here, in fullRecord() and in accountKeys().
KeyValues expectedFromRecord() {
    KeyValues values = {{"Score1", 1500},          {"bestdistanceCounter1", 321},  {"jewelScore1", 44},
                        {"world1online", 1},        {"world2online", 0},             {"world3online", 1},
                        {"world4online", 0},        {"character1online", 1},         {"character2online", 0},
                        {"character3online", 1},    {"extraMagnetonline", 1},        {"extraSuperonline", 1},
                        {"slowDownCounteronline", 6}, {"rhinoCounteronline", 9}};
    for (int n = 1; n <= 7; ++n) values["challenge" + std::to_string(n) + "online"] = 11111 + n;
    return values;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty store. Tests that
// loop over cases share one store between them and must reset what matters themselves.
class RecordApply : public ::testing::Test {
protected:
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::inMemory();
    platform::log::Capture log;
};

TEST_F(RecordApply, RefreshStoresEveryFieldAndTheSignedInFlags) {
    fillAccountKeys(*store);
    // Starts at 1 because an unset integer reads as 0, and the check for 0 below would then prove
    // nothing.
    store->setInt("asGuest", 1);
    const auto result = game::online::applyRefresh(*store, read(fullRecord()), RefreshScope::allFields, false);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(readKeys(*store, onlinetest::accountKeys()), expectedFromRecord());
    EXPECT_EQ(store->getInt("asGuest"), 0);
    EXPECT_EQ(store->getInt("alreadyLogged"), 1);
    EXPECT_EQ(store->getInt("firstTimeOpen"), 1);
    // The refresh ignores the name.
    EXPECT_EQ(store->getString("userNamePref"), "");
}

TEST_F(RecordApply, OpeningTheShopLeavesTheTwoCountersAlone) {
    fillAccountKeys(*store);
    const auto result = game::online::applyRefresh(*store, read(fullRecord()), RefreshScope::shopOpening, false);
    EXPECT_TRUE(result.complete);
    KeyValues expected = expectedFromRecord();
    // Both counters keep the 7 from fillAccountKeys() instead of taking 6 and 9 from the record.
    expected["slowDownCounteronline"] = 7;
    expected["rhinoCounteronline"] = 7;
    EXPECT_EQ(readKeys(*store, onlinetest::accountKeys()), expected);
}

// One record with two faults is applied in both scopes. The full refresh fails on it, which shows
// that the faults are real and that the shop scope passes because it does not read those fields.
TEST_F(RecordApply, ShopOpeningStopsBeforeTheCountersSoTheirFaultsDoNotMatter) {
    nlohmann::json record = fullRecord();
    record.erase("rhinoCounter");
    record["slowDownCounter"] = "lots";
    EXPECT_TRUE(game::online::applyRefresh(*store, read(record), RefreshScope::shopOpening, false).complete);
    EXPECT_FALSE(game::online::applyRefresh(*store, read(record), RefreshScope::allFields, false).complete);
}

// A sign and leading zeros are accepted in a string, and the number is read as decimal: "+12"
// gives 12 and "007" gives 7. The next test holds the forms that are refused.
TEST_F(RecordApply, IntegersArriveAsNumbersOrAsStrings) {
    nlohmann::json record = fullRecord();
    record["score"] = "-5";
    record["jewel"] = "+12";
    record["distance"] = "007";
    EXPECT_TRUE(game::online::applyRefresh(*store, read(record), RefreshScope::allFields, false).complete);
    EXPECT_EQ(store->getInt("Score1"), -5);
    EXPECT_EQ(store->getInt("jewelScore1"), 12);
    EXPECT_EQ(store->getInt("bestdistanceCounter1"), 7);
}

// A faulty field stops the refresh there: the keys before it stay stored, the
// ones after keep their old values, and the flags come right after the totals.
TEST_F(RecordApply, RefreshStopsAtTheFirstFaultyField) {
    struct Case {
        const char* field;
        nlohmann::json value;  // null: the field is missing
        bool flagsStored;
        int keysStored;        // how many account keys, in apply order, took the record's value
    };
    // keysStored is an index into this list, so accountKeys() must list the keys in the order the
    // refresh applies them.
    const std::vector<std::string> applyOrder = onlinetest::accountKeys();
    // keysStored counts the keys ahead of the faulty field. For challenge3 these are three totals
    // and two challenges, so 5; for powerup2 they are 3 + 7 + 4 + 3 + 1 = 18. The refused values
    // are a missing field, trailing letters, a fraction, an empty string, a leading space, a
    // boolean and a number too large for an int.
    const std::vector<Case> cases = {
        {"score", nullptr, false, 0},
        {"jewel", "12a", false, 2},
        {"challenge1", 2.5, true, 3},
        {"challenge3", "", true, 5},
        {"adventure2", " 1", true, 11},
        {"powerup2", true, true, 18},
        {"slowDownCounter", "99999999999", true, 19},
        {"rhinoCounter", nullptr, true, 20},
    };
    for (const Case& c : cases) {
        // Without this reset, keys and flags stored by the previous case would count as stored by
        // this one.
        store->deleteAll();
        fillAccountKeys(*store);
        store->setInt("asGuest", 1);
        nlohmann::json record = fullRecord();
        // A null in the table stands for a missing field, so the field is removed rather than sent
        // as a JSON null.
        if (c.value.is_null()) {
            record.erase(c.field);
        } else {
            record[c.field] = c.value;
        }
        log.clear();
        const auto result = game::online::applyRefresh(*store, read(record), RefreshScope::allFields, false);
        EXPECT_FALSE(result.complete) << c.field;
        // The stop is named by the server's field, not by the store key it would have gone to.
        EXPECT_EQ(result.stoppedAt, c.field);
        EXPECT_TRUE(log.contains(c.field)) << "the stop is logged";
        // The flags are stored after jewel and before challenge1. Only the faults in score and
        // jewel come early enough to leave the device a guest.
        EXPECT_EQ(store->getInt("asGuest"), c.flagsStored ? 0 : 1) << c.field;
        EXPECT_EQ(store->getInt("alreadyLogged"), c.flagsStored ? 1 : 0) << c.field;
        const KeyValues fromRecord = expectedFromRecord();
        for (std::size_t i = 0; i < applyOrder.size(); ++i) {
            // For adventure2 with 11 keys stored, index 10 (world1online) must hold the record's
            // 1, and index 11 (world2online) must still hold 7.
            const int expected = static_cast<int>(i) < c.keysStored ? fromRecord.at(applyOrder[i]) : 7;
            EXPECT_EQ(store->getInt(applyOrder[i]), expected) << c.field << ": " << applyOrder[i];
        }
    }
}

// An array parses as a record, and the refresh then stops at score, the first field it looks for,
// before anything is stored.
TEST_F(RecordApply, AnArrayIsARecordWithoutKeys) {
    const auto array = protocol::readRecord("[1,2,3]");
    ASSERT_TRUE(array);
    store->setInt("Score1", 5);
    const auto result = game::online::applyRefresh(*store, *array, RefreshScope::allFields, false);
    EXPECT_EQ(result.stoppedAt, "score");
    EXPECT_EQ(store->getInt("Score1"), 5);
}

TEST_F(RecordApply, ARecordThatArrivedWhileAWriteBackIsUnsentKeepsTheDeviceValues) {
    fillAccountKeys(*store);
    store->setInt("asGuest", 1);
    // The last argument says that a write-back is still unsent. The device's values are then newer
    // than the record, so the fields are checked but not stored, while the signed-in flags are set
    // as usual.
    EXPECT_TRUE(game::online::applyRefresh(*store, read(fullRecord()), RefreshScope::allFields, true).complete);
    for (const std::string& key : onlinetest::accountKeys()) EXPECT_EQ(store->getInt(key), 7) << key;
    EXPECT_EQ(store->getInt("asGuest"), 0);
    EXPECT_EQ(store->getInt("alreadyLogged"), 1);
    // The same faults still stop it at the same field.
    nlohmann::json record = fullRecord();
    record.erase("character2");
    EXPECT_EQ(game::online::applyRefresh(*store, read(record), RefreshScope::allFields, true).stoppedAt,
              "character2");
}

// Unlike the refresh, the sign-in also stores the name, and it stores the token it is passed as an
// argument.
TEST_F(RecordApply, SignInStoresNameTokenFieldsThenFlags) {
    fillAccountKeys(*store);
    store->setInt("asGuest", 1);
    // Marks the device as having transferred before, which is enough to keep transferDue false.
    store->setInt("firstTimeEverplayed", 1);
    const auto result = game::online::applySignIn(*store, read(fullRecord()), "abc", false);
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.transferDue);
    EXPECT_EQ(store->getString("userNamePref"), "runner1");
    EXPECT_EQ(store->getString("sessionToken"), "abc");
    EXPECT_EQ(readKeys(*store, onlinetest::accountKeys()), expectedFromRecord());
    EXPECT_EQ(store->getInt("asGuest"), 0);
    EXPECT_EQ(store->getInt("alreadyLogged"), 1);
    EXPECT_EQ(store->getInt("firstTimeOpen"), 1);
}

// The refresh sets its flags after the totals, but the sign-in sets them last. A fault in the
// final field therefore leaves the device a guest, although the name and the earlier fields are
// already stored.
TEST_F(RecordApply, SignInPutsTheFlagsAfterEveryField) {
    nlohmann::json record = fullRecord();
    record["rhinoCounter"] = "x";
    store->setInt("asGuest", 1);
    const auto result = game::online::applySignIn(*store, read(record), "abc", false);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.stoppedAt, "rhinoCounter");
    EXPECT_EQ(store->getString("userNamePref"), "runner1");
    // Applied before the fault and not rolled back.
    EXPECT_EQ(store->getInt("slowDownCounteronline"), 6);
    EXPECT_EQ(store->getInt("asGuest"), 1);
    EXPECT_EQ(store->getInt("alreadyLogged"), 0);

    record = fullRecord();
    record.erase("name");
    // Removes the token and score stored by the first half, so the empty values below show that
    // nothing was written this time.
    store->deleteAll();
    // The name is read first. Without it the sign-in stops before the token or any progress is
    // stored.
    EXPECT_EQ(game::online::applySignIn(*store, read(record), "abc", false).stoppedAt, "name");
    EXPECT_EQ(store->getString("sessionToken"), "");
    EXPECT_EQ(store->getInt("Score1"), 0);
}

TEST_F(RecordApply, TheTransferIsDueOnlyForANeverTransferredDeviceAndAccount) {
    struct Case {
        int firstTimeEverplayed;
        nlohmann::json transfered;  // null: missing
        bool complete;
        bool transferDue;
    };
    // A transfer is due only when both values are 0, and the string "0" counts as 0. On a device
    // that has not transferred, a missing or unreadable value makes the sign-in incomplete. With
    // firstTimeEverplayed at 1 the same "no" does no harm.
    const std::vector<Case> cases = {
        {0, 0, true, true},        {0, 1, true, false},        {1, 0, true, false},
        {1, 1, true, false},       {0, "0", true, true},       {0, nullptr, false, false},
        {0, "no", false, false},   {1, "no", true, false},  // a device that transferred never reads it
    };
    for (const Case& c : cases) {
        store->deleteAll();
        store->setInt("firstTimeEverplayed", c.firstTimeEverplayed);
        nlohmann::json record = fullRecord();
        if (c.transfered.is_null()) {
            record.erase("transfered");
        } else {
            record["transfered"] = c.transfered;
        }
        const auto result = game::online::applySignIn(*store, read(record), "abc", false);
        // After an erase, operator[] would put the field back as null, so the message may use it
        // only because read() has already taken its copy of the record.
        EXPECT_EQ(result.complete, c.complete) << record["transfered"] << " / " << c.firstTimeEverplayed;
        EXPECT_EQ(result.transferDue, c.transferDue) << record["transfered"] << " / " << c.firstTimeEverplayed;
    }
    // A record that arrived while the account's write-back is unsent is stale:
    // that write-back carries "transfered" = 1.
    store->deleteAll();
    nlohmann::json record = fullRecord();
    record["transfered"] = 0;
    // The store is empty, so firstTimeEverplayed reads as 0. These are the values of the first
    // case above, where the transfer was due; only the last argument differs.
    EXPECT_FALSE(game::online::applySignIn(*store, read(record), "abc", true).transferDue);
}

TEST_F(RecordApply, TransferCopiesTheGuestProgressAndLiftsTheMinimums) {
    // Filling the account keys first shows that guest keys that were never set are copied as well:
    // world1online must go from 7 to 0.
    fillAccountKeys(*store);
    store->setInt("Score", 1500);
    store->setInt("jewelScore", 5);
    store->setInt("rhinoCounter", 1);
    store->setInt("slowDownCounter", 7);
    store->setInt("bestdistanceCounter", 640);
    store->setInt("world2", 1);
    store->setInt("character3", 1);
    store->setInt("extraSuper", 1);
    store->setInt("challenge1offline", 21111);  // the forest done: travels unchanged
    store->setInt("challenge2offline", 0);      // never written: a fresh code
    store->setInt("challenge3offline", 1);      // not a code either
    for (int n = 4; n <= 7; ++n) store->setInt("challenge" + std::to_string(n) + "offline", 11111);

    game::online::transferGuestProgress(*store);

    // Jewels are lifted from 5 to 20 and rhino rides from 1 to 3, while 7 slow-downs are above
    // their minimum and stay. Of the challenge codes, 21111 is kept, and 0 and 1 are replaced by
    // 11111.
    KeyValues expected = {{"Score1", 1500},          {"bestdistanceCounter1", 640}, {"jewelScore1", 20},
                          {"world1online", 0},       {"world2online", 1},           {"world3online", 0},
                          {"world4online", 0},       {"character1online", 0},       {"character2online", 0},
                          {"character3online", 1},   {"extraMagnetonline", 0},      {"extraSuperonline", 1},
                          {"slowDownCounteronline", 7}, {"rhinoCounteronline", 3},
                          {"challenge1online", 21111}, {"challenge2online", 11111}, {"challenge3online", 11111}};
    for (int n = 4; n <= 7; ++n) expected["challenge" + std::to_string(n) + "online"] = 11111;
    EXPECT_EQ(readKeys(*store, onlinetest::accountKeys()), expected);
    // The guest keys stay as they were.
    EXPECT_EQ(store->getInt("jewelScore"), 5);
    EXPECT_EQ(store->getInt("rhinoCounter"), 1);
    EXPECT_EQ(store->getInt("challenge2offline"), 0);
}

TEST_F(RecordApply, TransferMinimumsAreTestedAtTheirEdges) {
    struct Case {
        int guest;
        int account;
    };
    // The minimum for both counters is 3: a guest value of 2 becomes 3, while 3 and 4 pass
    // unchanged. The case with -1 follows the one with 4, so the account value must drop back to
    // 3. Each transfer works from the guest value alone and does not keep a higher account value.
    for (const Case c : {Case{2, 3}, Case{3, 3}, Case{4, 4}, Case{-1, 3}}) {
        store->setInt("rhinoCounter", c.guest);
        store->setInt("slowDownCounter", c.guest);
        game::online::transferGuestProgress(*store);
        EXPECT_EQ(store->getInt("rhinoCounteronline"), c.account) << c.guest;
        EXPECT_EQ(store->getInt("slowDownCounteronline"), c.account) << c.guest;
    }
    // The same edges for jewels, whose minimum is 20: 19 is lifted, 20 and 21 are kept, and 0
    // brings the account back from 21 to 20.
    for (const Case c : {Case{19, 20}, Case{20, 20}, Case{21, 21}, Case{0, 20}}) {
        store->setInt("jewelScore", c.guest);
        game::online::transferGuestProgress(*store);
        EXPECT_EQ(store->getInt("jewelScore1"), c.account) << c.guest;
    }
}

}  // namespace
