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
            } catch (const Error&) {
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
