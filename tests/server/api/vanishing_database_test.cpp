// The real runner-server over a database that stops taking writes or vanishes
// under it: /healthz tells, writes are refused with 503 and an error logged
// instead of being acknowledged into a file nobody will read again, and a
// restart does not quietly begin an empty database where one was.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server_test_support.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"

namespace api_test {
namespace {

namespace ep = protocol::endpoint;
namespace fs = std::filesystem;
using test_support::ServerProcess;

// /healthz until it answers `status` (the server asks the database at most once
// a second), within a few seconds.
long healthBecomes(const ServerProcess& server, long status) {
    Client client(server.baseAddress());
    long last = 0;
    for (int i = 0; i < 60 && last != status; ++i) {
        last = client.get("healthz").status;
        if (last != status) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return last;
}

struct Player {
    std::string name;
    std::string token;
};

Player createPlayer(Client& client, const std::string& name) {
    const Reply created = client.post(ep::create.path, protocol::creationForm(name, "Peru", "secret12"));
    EXPECT_EQ(created.status, 200) << created.body;
    return {name, protocol::readCreationReply(created.body).value_or("")};
}

long writeBack(Client& client, const Player& player, std::int32_t score) {
    return client
        .post(ep::writeBack.path,
              writeBackFields(protocol::WriteBackOrder::endOfRun, player.name, {{"score", score}}, player.token))
        .status;
}

void removeDatabaseFiles(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

TEST(HonestHealth, ADatabaseThatRefusesWritesIsNotHealthy) {
    for (const std::string& backend : test_support::backends) {
        SCOPED_TRACE(backend);
        TestDatabase database(backend);
        if (database.skipped()) continue;
        ServerProcess server(database.address());
        ASSERT_TRUE(server.running()) << server.log();
        ASSERT_EQ(healthBecomes(server, 200), 200);
        // Reads still work, writes fail: what a read-only check would call healthy.
        if (backend == "sqlite") {
            database.rawExecute(
                "CREATE TRIGGER refuse_writes BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'read-only'); END;"
                "CREATE TRIGGER refuse_inserts BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read-only'); END;");
        } else {
            database.rawExecute(
                "CREATE FUNCTION refuse_writes() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'read-only'; END $$ "
                "LANGUAGE plpgsql; CREATE TRIGGER refuse_writes BEFORE INSERT OR UPDATE ON settings "
                "FOR EACH ROW EXECUTE FUNCTION refuse_writes()");
        }
        EXPECT_EQ(healthBecomes(server, 503), 503);
        EXPECT_NE(server.log().find("health check failed"), std::string::npos) << server.log();
        Client client(server.baseAddress());
        EXPECT_EQ(client.get(ep::news.path).status, 200) << "reads go on";
    }
}

TEST(VanishingDatabase, WritesToADeletedFileAreRefusedAndLogged) {
    TestDatabase database("sqlite");
    ServerProcess server(database.address());
    ASSERT_TRUE(server.running()) << server.log();
    Client client(server.baseAddress());
    const Player player = createPlayer(client, "keeper1");
    ASSERT_EQ(writeBack(client, player, 100), 200);

    removeDatabaseFiles(database.file());
    // Acknowledged, this write would be gone with the unlinked file.
    EXPECT_EQ(writeBack(client, player, 200), 503);
    EXPECT_EQ(client.post(ep::suggestion.path, {{"suggestionTxt", "lost?"}}).status, 503);
    EXPECT_EQ(client.post(ep::create.path, protocol::creationForm("keeper2", "Peru", "secret12")).status, 503);
    EXPECT_EQ(healthBecomes(server, 503), 503);
    EXPECT_NE(server.log().find("error sqlite: the database file " + database.file().string() + " was deleted"),
              std::string::npos)
        << server.log();
    EXPECT_EQ(server.stop(), 0);

    // No silent empty database at the next start: the marker remembers the file.
    ServerProcess restarted(database.address());
    EXPECT_FALSE(restarted.running());
    EXPECT_EQ(restarted.stop(), 1);
    EXPECT_NE(restarted.log().find("is missing"), std::string::npos) << restarted.log();
    EXPECT_FALSE(fs::exists(database.file()));
    const test_support::CommandResult check = test_support::runServerCommand({"check"}, database.address());
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_FALSE(fs::exists(database.file())) << "an operator's command does not make one either";

    // The operator decides to begin anew.
    ServerProcess fresh(database.address(), {"--create"});
    ASSERT_TRUE(fresh.running()) << fresh.log();
    Client again(fresh.baseAddress());
    EXPECT_EQ(again.post(ep::nameCheck.path, {{"name", "keeper1"}}).body, "");
    EXPECT_EQ(healthBecomes(fresh, 200), 200);
}

TEST(VanishingDatabase, WritesToAReplacedFileAreRefused) {
    TestDatabase database("sqlite");
    TestDatabase other("sqlite");
    {
        ServerProcess made(other.address());  // a second, valid database to put in its place
        ASSERT_TRUE(made.running()) << made.log();
    }
    ServerProcess server(database.address());
    ASSERT_TRUE(server.running()) << server.log();
    Client client(server.baseAddress());
    const Player player = createPlayer(client, "keeper1");
    removeDatabaseFiles(database.file());
    fs::copy_file(other.file(), database.file());
    EXPECT_EQ(writeBack(client, player, 300), 503);
    EXPECT_EQ(healthBecomes(server, 503), 503);
    EXPECT_NE(server.log().find("was replaced"), std::string::npos) << server.log();
}

TEST(VanishingDatabase, TheFirstStartInAFolderMakesTheDatabase) {
    // As `./x run` starts it: a data folder that holds only the server's log.
    const test_support::ScratchDir folder("runner-first-start");
    std::ofstream(folder / "server.log") << "";
    const std::string address = "sqlite:" + (folder / "server.sqlite").string();
    {
        ServerProcess server(address);
        ASSERT_TRUE(server.running()) << server.log();
        Client client(server.baseAddress());
        createPlayer(client, "first1");
    }
    EXPECT_TRUE(fs::exists(folder / "server.sqlite"));
    EXPECT_TRUE(fs::exists(folder / "server.sqlite.created"));
    // And the next start finds it again, with what was written.
    ServerProcess again(address);
    ASSERT_TRUE(again.running()) << again.log();
    Client client(again.baseAddress());
    EXPECT_NE(client.post(ep::nameCheck.path, {{"name", "first1"}}).body, "");
}

}  // namespace
}  // namespace api_test
