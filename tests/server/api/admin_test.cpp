// The operator's command line and commands.

#include <gtest/gtest.h>

#include <sstream>

#include "server/admin/admin_commands.h"
#include "server/admin/command_line.h"
#include "server_test_support.h"

namespace api_test {
namespace {

using server::admin::Command;
using server::admin::parseCommandLine;

TEST(CommandLine, ServesOnLoopbackByDefault) {
    // No arguments at all is a valid command line: it means serve, with each option at its
    // default.
    const auto parsed = parseCommandLine({});
    ASSERT_TRUE(parsed.commandLine);
    EXPECT_EQ(parsed.commandLine->command, Command::serve);
    EXPECT_EQ(parsed.commandLine->listen.host, "127.0.0.1");
    EXPECT_EQ(parsed.commandLine->database, "sqlite:runner-server.sqlite");
}

TEST(CommandLine, ReadsEveryCommand) {
    // The argument is the operand of a command, such as a version or an account name, and stays
    // empty for commands that take none. Comparing it in every row also catches an option's value
    // being mistaken for an operand.
    struct Case {
        std::vector<std::string> arguments;
        Command command;
        std::string argument;
    };
    // The first row has options but no command word and still means serve. In the "news set" row
    // the option follows the operand, and "2.0.1" must remain the operand.
    const Case cases[] = {
        {{"--listen", "[::1]:9000", "--db", "postgresql://h/db"}, Command::serve, ""},
        {{"serve", "--trust-proxy"}, Command::serve, ""},
        {{"news", "set", "2.0.1", "--db", "sqlite:x"}, Command::newsSet, "2.0.1"},
        {{"news", "clear"}, Command::newsClear, ""},
        {{"news", "show"}, Command::newsShow, ""},
        {{"suggestions", "list"}, Command::suggestionsList, ""},
        {{"account", "delete", "runner1"}, Command::accountDelete, "runner1"},
        {{"account", "export", "runner1"}, Command::accountExport, "runner1"},
        {{"check"}, Command::check, ""},
        {{"--help"}, Command::help, ""},
    };
    for (const Case& c : cases) {
        const auto parsed = parseCommandLine(c.arguments);
        ASSERT_TRUE(parsed.commandLine) << c.arguments[0] << ": " << parsed.error;
        EXPECT_EQ(parsed.commandLine->command, c.command) << c.arguments[0];
        EXPECT_EQ(parsed.commandLine->argument, c.argument) << c.arguments[0];
    }
    // The brackets keep the colons of an IPv6 address apart from the one before the port:
    // "[::1]:9000" gives host "::1" and port 9000, with the brackets dropped.
    const auto serve = parseCommandLine(
        {"--listen", "[::1]:9000", "--threads", "4", "--leaderboard-cache-ms", "0", "--rank-lag-ms", "250",
         "--db-connections", "8"});
    ASSERT_TRUE(serve.commandLine);
    EXPECT_EQ(serve.commandLine->databaseConnections, 8u);
    EXPECT_EQ(serve.commandLine->rankLagMs, 250);
    EXPECT_EQ(parseCommandLine({"serve"}).commandLine->rankLagMs, 1000) << "a second by default";
    EXPECT_EQ(serve.commandLine->listen.host, "::1");
    EXPECT_EQ(serve.commandLine->listen.port, 9000);
    EXPECT_EQ(serve.commandLine->threads, 4u);
    EXPECT_EQ(serve.commandLine->leaderboardCacheMs, 0);
    // Zero is a legal value for connections and creations per address, whereas the refusal test
    // below expects it to fail for the header timeout, the idle timeout and the sign-ins per
    // address. Each option has its own lower bound.
    const auto limits = parseCommandLine({"--header-timeout-ms", "800", "--body-timeout-ms", "1500",
                                          "--idle-timeout-s", "5", "--connections-per-address", "0",
                                          "--sign-ins-per-name", "3", "--sign-ins-per-address", "50",
                                          "--creations-per-address", "0", "--suggestions-per-address", "2",
                                          "--suggestion-bytes", "1048576"});
    ASSERT_TRUE(limits.commandLine) << limits.error;
    EXPECT_EQ(limits.commandLine->headerTimeoutMs, 800);
    EXPECT_EQ(limits.commandLine->bodyTimeoutMs, 1500);
    EXPECT_EQ(limits.commandLine->idleTimeoutSeconds, 5u);
    EXPECT_EQ(limits.commandLine->connectionsPerAddress, 0u);
    EXPECT_EQ(limits.commandLine->signInsPerName, 3);
    EXPECT_EQ(limits.commandLine->signInsPerAddress, 50);
    EXPECT_EQ(limits.commandLine->creationsPerAddress, 0);
    EXPECT_EQ(limits.commandLine->suggestionsPerAddress, 2);
    EXPECT_EQ(limits.commandLine->suggestionBytes, 1048576);
}

TEST(CommandLine, RefusesWhatItDoesNotKnow) {
    // The rows cover unknown words and options, options and commands lacking their value, text
    // where a number belongs, a host name where an address is needed, and numbers out of range.
    // The rank lag is tested on both sides: -1 and 60001 fail, while 250 is accepted above.
    const std::vector<std::vector<std::string>> bad = {
        {"--listen", "localhost:80"}, {"--listen"}, {"--threads", "many"}, {"--bogus"},
        {"news", "set"},              {"account", "delete"}, {"dance"},    {"--leaderboard-cache-ms", "-1"},
        {"--header-timeout-ms", "0"}, {"--body-timeout-ms", "soon"}, {"--idle-timeout-s", "0"},
        {"--connections-per-address", "-1"}, {"--sign-ins-per-name", "x"}, {"--suggestion-bytes", "-5"},
        {"--creations-per-address"}, {"--sign-ins-per-address", "0"}, {"--rank-lag-ms", "-1"},
        {"--rank-lag-ms", "60001"}, {"--db-connections", "many"},
    };
    for (const auto& arguments : bad) {
        const auto parsed = parseCommandLine(arguments);
        // A refusal leaves commandLine empty and puts the reason in error, so callers test
        // commandLine before using it.
        EXPECT_FALSE(parsed.commandLine) << arguments[0];
        EXPECT_FALSE(parsed.error.empty());
    }
}

// Runs operator commands against a real storage, with their output caught in string streams. A
// test can change the storage directly and read it through a command, or the other way round.
class AdminCommands : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        // Leaves before the storage is opened, since a skipped database has nothing to connect to.
        // Skipping in SetUp also keeps the test body from running with a null storage.
        if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set";
        storage = server::storage::Storage::open(database->address());
    }
    // Sends the arguments through the real parser and returns the command's exit code. They must
    // parse, because the result is dereferenced; EXPECT is used since ASSERT cannot return from a
    // function with a non-void result.
    int run(const std::vector<std::string>& arguments) {
        // Both streams are emptied first, so out holds the output of the latest command only and
        // tests can compare it whole.
        out.str("");
        err.str("");
        const auto parsed = parseCommandLine(arguments);
        EXPECT_TRUE(parsed.commandLine) << parsed.error;
        return server::admin::runAdminCommand(*parsed.commandLine, *storage, out, err);
    }
    // Declared before storage so that it is destroyed after it: the connection closes before the
    // test database goes away.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<server::storage::Storage> storage;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_P(AdminCommands, SetShowAndClearTheNews) {
    EXPECT_EQ(run({"news", "set", "3.0"}), 0);
    EXPECT_EQ(storage->newsVersion(), "3.0");
    EXPECT_EQ(run({"news", "show"}), 0);
    EXPECT_EQ(out.str(), "new update-3.0\n");
    // The control character gets past the parser, as run() expects, and is refused by the command
    // itself with exit code 2. The stored version must stay as it was.
    EXPECT_EQ(run({"news", "set", "3.0\x01"}), 2);
    EXPECT_EQ(storage->newsVersion(), "3.0");
    EXPECT_EQ(run({"news", "clear"}), 0);
    EXPECT_EQ(storage->newsVersion(), std::nullopt);
}

TEST_P(AdminCommands, ListSuggestionsAsJsonLines) {
    storage->addSuggestion({std::string("guest"), "more \"worlds\"", 100});
    storage->addSuggestion({std::nullopt, "line\nbreak", 200});
    EXPECT_EQ(run({"suggestions", "list"}), 0);
    // One JSON object per line. The line break inside the second text has to come out as a
    // backslash and an "n", or that suggestion would spread over two lines; a missing name is
    // written as null, not as an empty string.
    EXPECT_EQ(out.str(), "{\"time\":100,\"name\":\"guest\",\"text\":\"more \\\"worlds\\\"\"}\n"
                         "{\"time\":200,\"name\":null,\"text\":\"line\\nbreak\"}\n");
}

TEST_P(AdminCommands, ExportAndDeleteAnAccount) {
    server::storage::NewAccount account;
    account.name = "runner1";
    account.country = "Brazil";
    // The hash only needs to be recognisable: the export is searched for "argon2" below to show
    // that the password hash is left out.
    account.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$secret-looking";
    account.record[server::storage::Field::score] = 1500;
    account.createdAt = 1234;
    ASSERT_EQ(storage->createAccount(account).status, server::storage::CreateResult::Status::created);
    EXPECT_EQ(run({"account", "export", "runner1"}), 0);
    const std::string exported = out.str();
    EXPECT_NE(exported.find("\"name\":\"runner1\""), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"country\":\"Brazil\""), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"score\":1500"), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"createdAt\":1234"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("argon2"), std::string::npos) << exported;
    // Exit code 1 means that no such account exists, for export as for delete. The second delete
    // further down relies on this: repeating it reports 1 instead of passing as a success.
    EXPECT_EQ(run({"account", "export", "nobody"}), 1);
    EXPECT_EQ(run({"account", "delete", "runner1"}), 0);
    EXPECT_FALSE(storage->findAccount("runner1"));
    EXPECT_EQ(run({"account", "delete", "runner1"}), 1);
    EXPECT_EQ(run({"check"}), 0);
}

// Only the AdminCommands tests repeat per backend; the CommandLine tests need no database and run
// once.
INSTANTIATE_TEST_SUITE_P(Backends, AdminCommands, ::testing::ValuesIn(backends));

}  // namespace
}  // namespace api_test
