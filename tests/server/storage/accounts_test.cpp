// Accounts in both backends: creation and the taken name, lookups by the exact
// name, the full write-back and the shop write, deletion, hostile names.

#include <string>

#include "storage_test_support.h"

namespace {

using namespace storage_test;

// Calls the storage interface directly, with no server between, and runs each test on every
// backend so that both must behave alike. A typical test creates accounts through the helpers,
// performs one operation and reads the account back, often comparing the whole Record so that a
// change to an unrelated field shows up too. Accounts are addressed by name, but sessions are
// created by account id, which matters once a name is deleted and used again. checkRefused
// collects what must hold for a name that is not valid text.
class AccountsTest : public BackendTest {
protected:
    // Every operation refuses the name alike: writes throw, lookups find nothing.
    void checkRefused(const std::string& name) {
        // Only creation throws. The calls below answer as they do for a name that has no account,
        // with false or an empty optional.
        EXPECT_THROW(storage->createAccount(newAccount(name)), Error);
        EXPECT_FALSE(storage->findAccount(name));
        EXPECT_FALSE(storage->credentials(name));
        EXPECT_FALSE(storage->updateFields(name, std::vector<FieldValue>{{Field::score, 5}}));
        EXPECT_FALSE(storage->deleteAccount(name));
        EXPECT_FALSE(storage->rank(name));
        EXPECT_FALSE(storage->sessionValid(name, "token", 0));
    }
};

TEST_P(AccountsTest, ACreatedAccountComesBackWithItsStartingValues) {
    NewAccount fresh = newAccount("Runner1", "Brazil", 1234);
    const CreateResult result = storage->createAccount(fresh);
    ASSERT_EQ(result.status, CreateResult::Status::created);
    EXPECT_GT(result.id, 0);

    const std::optional<Account> found = storage->findAccount("Runner1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, result.id);
    EXPECT_EQ(found->name, "Runner1");
    EXPECT_EQ(found->country, "Brazil");
    EXPECT_EQ(found->createdAt, 1234);
    EXPECT_EQ(found->record, fresh.record);
    // The comparison above would also pass if the helper's starting values changed; these literals
    // pin three of them.
    EXPECT_EQ(found->record[Field::jewel], 20);
    EXPECT_EQ(found->record[Field::challenge7], 11111);
    EXPECT_EQ(found->record[Field::transfered], 0);
    EXPECT_EQ(storage->accountCount(), 1U);
}

TEST_P(AccountsTest, AnExistingNameIsTakenAndTheFirstAccountStaysAsItWas) {
    const std::int64_t first = create(*storage, "Runner1", 500, 9000);
    NewAccount again = newAccount("Runner1", "France");
    // A hash that differs from the first account's, so that an overwrite by the refused creation
    // would be noticed below.
    again.passwordHash = "another hash";
    EXPECT_EQ(storage->createAccount(again).status, CreateResult::Status::taken);

    const std::optional<Account> found = storage->findAccount("Runner1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, first);
    EXPECT_EQ(found->country, "Germany");
    EXPECT_EQ(found->record[Field::distance], 500);
    EXPECT_NE(storage->credentials("Runner1")->passwordHash, "another hash");
    EXPECT_EQ(storage->accountCount(), 1U);
}

TEST_P(AccountsTest, NamesCompareExactlyAsStored) {
    create(*storage, "Runner");
    EXPECT_EQ(storage->createAccount(newAccount("runner")).status, CreateResult::Status::created);
    EXPECT_EQ(storage->createAccount(newAccount("Runner ")).status, CreateResult::Status::created);
    EXPECT_EQ(storage->findAccount("Runner")->name, "Runner");
    EXPECT_EQ(storage->findAccount("runner")->name, "runner");
    EXPECT_FALSE(storage->findAccount("RUNNER"));
    EXPECT_FALSE(storage->findAccount("Runne"));
    // % and _ are wildcards in SQL LIKE: a pattern match would find "Runner" for the first and
    // "Runner " for the second.
    EXPECT_FALSE(storage->findAccount("Runner%"));
    EXPECT_FALSE(storage->findAccount("Runner_"));
    EXPECT_EQ(storage->accountCount(), 3U);
}

TEST_P(AccountsTest, CredentialsHoldTheHashAndTheAccount) {
    const std::int64_t id = create(*storage, "Runner1");
    const std::optional<Credentials> found = storage->credentials("Runner1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->accountId, id);
    // Relies on the helper giving the same hash whatever the name is.
    EXPECT_EQ(found->passwordHash, newAccount("x").passwordHash);
    EXPECT_FALSE(storage->credentials("Nobody"));
}

TEST_P(AccountsTest, TheFullWriteBackReplacesEveryField) {
    create(*storage, "Runner1");
    std::vector<FieldValue> values;
    // The values run -3, 4, 11 and so on, different for each field, so two columns swapped in the
    // write or the read cannot go unnoticed. The first one also covers a negative number.
    std::int32_t next = -3;
    Record expected;
    for (Field field : allFields()) {
        values.push_back({field, next});
        expected[field] = next;
        next += 7;
    }
    ASSERT_TRUE(storage->updateFields("Runner1", values));
    EXPECT_EQ(storage->findAccount("Runner1")->record, expected);
}

TEST_P(AccountsTest, TheShopWriteChangesOnlyItsFourFields) {
    create(*storage, "Runner1", 321, 5000);
    // The stored state before the write is the baseline; with only the four shop fields changed in
    // a copy, the full comparison proves that the others were left alone.
    const Record before = storage->findAccount("Runner1")->record;
    const std::vector<FieldValue> shop = {
        {Field::score, 4000}, {Field::jewel, 70}, {Field::rhinoCounter, 3}, {Field::slowDownCounter, 6}};
    ASSERT_TRUE(storage->updateFields("Runner1", shop));

    Record expected = before;
    expected[Field::score] = 4000;
    expected[Field::jewel] = 70;
    expected[Field::rhinoCounter] = 3;
    expected[Field::slowDownCounter] = 6;
    EXPECT_EQ(storage->findAccount("Runner1")->record, expected);
}

TEST_P(AccountsTest, WritesReachOnlyTheNamedAccount) {
    create(*storage, "Runner1");
    create(*storage, "Runner2");
    ASSERT_TRUE(storage->updateFields("Runner1", std::vector<FieldValue>{{Field::score, 777}}));
    EXPECT_EQ(storage->findAccount("Runner1")->record[Field::score], 777);
    EXPECT_EQ(storage->findAccount("Runner2")->record[Field::score], 0);
    // An update of an unknown name reports false and must not create the account as a side effect.
    EXPECT_FALSE(storage->updateFields("Runner3", std::vector<FieldValue>{{Field::score, 1}}));
    EXPECT_FALSE(storage->findAccount("Runner3"));
}

TEST_P(AccountsTest, TheExtremesOfA32BitValueSurvive) {
    create(*storage, "Runner1");
    const std::vector<FieldValue> values = {{Field::score, std::numeric_limits<std::int32_t>::max()},
                                            {Field::distance, std::numeric_limits<std::int32_t>::min()},
                                            {Field::jewel, -1}};
    ASSERT_TRUE(storage->updateFields("Runner1", values));
    const Record record = storage->findAccount("Runner1")->record;
    EXPECT_EQ(record[Field::score], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(record[Field::distance], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(record[Field::jewel], -1);
    // Even the lowest possible distance gets a rank, and the only account is first.
    EXPECT_EQ(storage->rank("Runner1"), 1);
}

TEST_P(AccountsTest, DeletionRemovesTheAccountAndItsSessions) {
    const std::int64_t id = create(*storage, "Runner1");
    storage->createSession(id, "tokenhash1", 5000, 1000);
    // Shows that the session was valid at this very time; without it, the refusals after the
    // deletion would prove nothing.
    ASSERT_TRUE(storage->sessionValid("Runner1", "tokenhash1", 1000));

    EXPECT_TRUE(storage->deleteAccount("Runner1"));
    EXPECT_FALSE(storage->findAccount("Runner1"));
    EXPECT_FALSE(storage->sessionValid("Runner1", "tokenhash1", 1000));
    EXPECT_FALSE(storage->deleteAccount("Runner1"));
    EXPECT_EQ(storage->accountCount(), 0U);

    // The name is free again, and a new account under it gets none of the old sessions.
    const std::int64_t again = create(*storage, "Runner1");
    // Sessions belong to an id, so a reused id could hand leftover sessions to the new owner of
    // the name.
    EXPECT_NE(again, id);
    EXPECT_FALSE(storage->sessionValid("Runner1", "tokenhash1", 1000));
}

// Names that try to break out of a statement or a text are stored and found as
// the plain texts they are, and touch no other account.
TEST_P(AccountsTest, HostileNamesAreJustNames) {
    // A bystander that must still be there after all the hostile names have been through the
    // statements.
    create(*storage, "Victim");
    const std::vector<std::string> hostile = {
        "Robert'); DROP TABLE accounts;--",
        "\" OR \"1\"=\"1",
        "x' OR '1'='1",
        "a\\b\\'c",
        "{\"a\",\"b\"}",
        "Ayşe Çelik 李小龍 🙂",
        std::string(10 * 1024, 'n'),
    };
    for (const std::string& name : hostile) {
        const CreateResult result = storage->createAccount(newAccount(name));
        ASSERT_EQ(result.status, CreateResult::Status::created) << name.substr(0, 40);
        const std::optional<Account> found = storage->findAccount(name);
        ASSERT_TRUE(found) << name.substr(0, 40);
        EXPECT_EQ(found->name, name);
        // The second creation must run into the first, which shows that the name is compared in
        // the same form in which it was stored.
        EXPECT_EQ(storage->createAccount(newAccount(name)).status, CreateResult::Status::taken);
    }
    ASSERT_TRUE(storage->findAccount("Victim"));
    EXPECT_EQ(storage->checkIntegrity(), "");
}

// A NUL would let libpq cut "abc\0def" to "abc"; bytes that are not UTF-8 would be
// refused by one backend and kept by the other. Both refuse them alike.
TEST_P(AccountsTest, NamesThatAreNotUtf8TextAreRefusedAndMatchNothing) {
    create(*storage, "abc");
    // The length 7 is needed because a std::string built from the bare literal would end at the
    // NUL. The others are a byte that never occurs in UTF-8, an overlong form, an encoded
    // surrogate and a sequence that breaks off early.
    for (const std::string& cut : {std::string("abc\0def", 7), std::string("abc\xff"), std::string("abc\xc0\xaf"),
                                   std::string("abc\xed\xa0\x80"), std::string("abc\xe2\x82")}) {
        SCOPED_TRACE(cut);
        checkRefused(cut);
    }
    // A name cut down to "abc" would have hit this account: checkRefused tries to set its score to
    // 5 and then to delete it.
    EXPECT_EQ(storage->findAccount("abc")->record[Field::score], 0);
    EXPECT_EQ(storage->accountCount(), 1U);
}

TEST_P(AccountsTest, ImportCreatesManyAndSkipsTakenNames) {
    create(*storage, "Taken");
    std::vector<NewAccount> batch;
    for (int i = 0; i < 500; ++i) {
        NewAccount account = newAccount("Seed" + std::to_string(i), "Chad");
        // The remainder repeats every 37 accounts, so many of them share a distance.
        account.record[Field::distance] = i % 37;
        account.record[Field::score] = (i * 7919) % 1000;
        batch.push_back(account);
    }
    batch.push_back(newAccount("Taken"));
    batch.push_back(newAccount("Seed1"));  // twice in the batch itself
    batch.push_back(newAccount("quote\" and \\ back"));

    // The batch holds 503 entries: 500 seeds, "Taken", the second "Seed1" and the quoted name. The
    // two duplicates are skipped without failing the rest, which leaves 501 created and, with the
    // earlier "Taken", 502 stored.
    EXPECT_EQ(storage->importAccounts(batch), 501U);
    EXPECT_EQ(storage->accountCount(), 502U);
    EXPECT_EQ(storage->findAccount("Seed499")->record[Field::distance], 499 % 37);
    EXPECT_EQ(storage->findAccount("quote\" and \\ back")->country, "Germany");
    // An empty batch is allowed and creates nothing.
    EXPECT_EQ(storage->importAccounts({}), 0U);
    EXPECT_EQ(storage->checkIntegrity(), "");
}

TEST_P(AccountsTest, TheDatabaseReportsItselfHealthy) {
    EXPECT_TRUE(storage->healthy());
    // The test parameter is the backend's name, so this confirms that the fixture opened the
    // backend it was asked for.
    EXPECT_EQ(storage->backend(), GetParam());
    EXPECT_EQ(storage->checkIntegrity(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountsTest, ::testing::ValuesIn(backends));

}  // namespace
