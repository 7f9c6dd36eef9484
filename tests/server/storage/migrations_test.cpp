// Schema migrations at start-up, and what the storage does with a database it
// must not touch.

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "server/storage/migrations.h"
#include "storage_test_support.h"

namespace {

using namespace storage_test;

class MigrationsTest : public BackendTest {};

TEST_P(MigrationsTest, AFreshDatabaseGetsEveryMigrationOnce) {
    std::vector<std::string> lines;
    Options options;
    options.log = [&](std::string_view line) { lines.emplace_back(line); };

    TestDatabase fresh(GetParam());
    auto first = fresh.open(options);
    EXPECT_EQ(lines.size(), migrations().size());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("applied schema migration 1"), std::string::npos) << lines[0];
    create(*first, "Runner1", 10, 20);
    first.reset();

    lines.clear();
    auto second = fresh.open(options);
    EXPECT_TRUE(lines.empty()) << "a migration ran twice";
    EXPECT_EQ(second->findAccount("Runner1")->record[Field::score], 20);
}

TEST_P(MigrationsTest, ADatabaseFromANewerServerIsRefusedAndLeftAlone) {
    create(*storage, "Runner1");
    storage.reset();
    database->rawExecute("INSERT INTO schema_migrations (version, applied_at) VALUES (" +
                         std::to_string(latestSchemaVersion() + 1) + ", 0)");
    try {
        database->open();
        FAIL() << "opened a database of a newer schema";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }
    // Once the newer version is gone again (the operator rolled back), the data is all there.
    database->rawExecute("DELETE FROM schema_migrations WHERE version > " + std::to_string(latestSchemaVersion()));
    EXPECT_TRUE(database->open()->findAccount("Runner1"));
}

TEST_P(MigrationsTest, ServerProcessesStartingTogetherMigrateOnce) {
    TestDatabase shared(GetParam());
    std::vector<std::thread> starters;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
        starters.emplace_back([&] {
            try {
                auto opened = shared.open();
                opened->healthy();
            } catch (const Error& error) {
                ADD_FAILURE() << error.what();
                ++failures;
            }
        });
    }
    for (std::thread& starter : starters) {
        starter.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(shared.open()->checkIntegrity(), "");
}

// A database left by a server of schema version 1, with accounts in it: the
// second migration builds the rank tree from them in SQL, which must agree with
// the tree the program keeps, for every kind of value.
TEST_P(MigrationsTest, AVersionOneDatabaseGetsItsRankTreeBuiltFromTheAccounts) {
    TestDatabase old(GetParam());
    const Dialect dialect = GetParam() == "sqlite" ? Dialect::sqlite : Dialect::postgresql;
    old.rawExecute("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
    for (std::string_view sql : migrations().front().statements(dialect)) {
        old.rawExecute(std::string(sql));
    }
    old.rawExecute("INSERT INTO schema_migrations (version, applied_at) VALUES (1, 0)");
    const std::vector<std::pair<std::int32_t, std::int32_t>> values = {
        {0, 0},     {0, 0},      {0, 0}, {500, 20}, {500, 20}, {500, 21}, {-1, 5},
        {2147483647, 2147483647}, {-2147483647 - 1, -2147483647 - 1}, {70000, -3}, {256, 256}, {255, 65536},
    };
    for (std::size_t i = 0; i < 300; ++i) {
        const auto [distance, score] = values[i % values.size()];
        old.rawExecute("INSERT INTO accounts (name, country, password_hash, created_at, distance, score) VALUES ('Old" +
                       std::to_string(i) + "', 'Peru', 'h', 0, " + std::to_string(distance) + ", " +
                       std::to_string(score) + ")");
    }

    auto upgraded = old.open();
    EXPECT_EQ(upgraded->checkIntegrity(), "");
    for (std::size_t i = 0; i < 300; i += 7) {
        const auto [distance, score] = values[i % values.size()];
        std::int64_t ahead = 0;
        for (std::size_t j = 0; j < 300; ++j) {
            const auto [d, s] = values[j % values.size()];
            ahead += (d > distance || (d == distance && (s > score || (s == score && j < i)))) ? 1 : 0;
        }
        EXPECT_EQ(upgraded->rank("Old" + std::to_string(i)), ahead + 1) << i;
    }
    // And the tree goes on from there.
    ASSERT_TRUE(upgraded->updateFields("Old3", std::vector<FieldValue>{{Field::distance, 2147483647},
                                                                      {Field::score, 2147483647}}));
    // It ties with Old7 at the top and, being the earlier account, goes first.
    EXPECT_EQ(upgraded->rank("Old3"), 1);
    EXPECT_EQ(upgraded->rank("Old7"), 2);
    EXPECT_EQ(upgraded->checkIntegrity(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, MigrationsTest, ::testing::ValuesIn(backends));

TEST(SqliteFileTest, AFileThatIsNoDatabaseIsRefusedAndNotOverwritten) {
    TestDatabase database("sqlite");
    const std::string garbage = "this is a player's photo, not a database \x01\x02\x03";
    {
        std::ofstream out(database.file(), std::ios::binary);
        out << garbage << std::string(5000, 'z');
    }
    EXPECT_THROW(database.open(), Error);
    std::ifstream in(database.file(), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage + std::string(5000, 'z'));
}

TEST(SqliteFileTest, AFolderThatCannotBeCreatedIsAClearError) {
    try {
        Storage::open("sqlite:/proc/no-such-folder/server.sqlite");
        FAIL() << "opened a file in /proc";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot open"), std::string::npos) << error.what();
    }
}

TEST(StorageAddressTest, UnknownAddressesAreRefusedWithoutEchoingThem) {
    try {
        Storage::open("mysql://admin:hunter2@localhost/db");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos);
    }
    EXPECT_THROW(Storage::open("sqlite:"), Error);
    EXPECT_THROW(Storage::open(""), Error);
}

TEST(StorageAddressTest, AnUnreachablePostgresIsAClearError) {
    try {
        Storage::open("postgresql://runner:secret-pw@127.0.0.1:1/none?connect_timeout=2");
        FAIL();
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot connect"), std::string::npos) << message;
        EXPECT_EQ(message.find("secret-pw"), std::string::npos) << message;
    }
}

}  // namespace
