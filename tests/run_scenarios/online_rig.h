#pragma once
// The main page's scenarios against a real runner-server: a server over a
// fresh SQLite database, a runner pointed at it, and the steps a player takes
// on the page (open the creation panel, fill it in, wait for the server).
//
//   OnlineRig rig;                       // server and runner
//   rig.createAccount("runner1", "secret12");
//   EXPECT_EQ(rig.game().dump().scene(), "start");

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run_scenarios/runner_session.h"
#include "support/server_process.h"
#include "support/test_database.h"

namespace run_scenarios {

// Frames (with short pauses, so loopback replies can come) until `done` holds
// for a dump, at most about `seconds` of wall time. The last dump.
Dump framesUntil(RunnerSession& game, const std::function<bool(const Dump&)>& done, double seconds = 20.0);

// How often `text` occurs in what the runner logged.
int timesLogged(const RunnerSession& game, const std::string& text);

// The creation panel from the play button, filled in (name, password, repeat).
void fillCreation(RunnerSession& game, const std::string& name, const std::string& password,
                  const std::string& repeat);

// The totals an account starts with on the server.
struct ServerTotals {
    int score = 0;
    int jewel = 20;
    int rhino = 3;
    int slow = 3;
};

// Creates the account on the server at `port` directly, with the request the
// creation panel sends (from Germany, every challenge open). Its session token,
// or "" (with a test failure) when the server refused it.
std::string createAccountOnServer(int port, const std::string& name, const std::string& password,
                                  const ServerTotals& totals);

class OnlineRig {
public:
    // `serverArguments` follow the server's own ("--creations-per-address", "1").
    explicit OnlineRig(std::vector<std::string> serverArguments = {});

    RunnerSession& game() { return *game_; }
    test_support::ServerProcess& server() { return *server_; }
    // A second device against the same server.
    std::unique_ptr<RunnerSession> anotherDevice() const;

    // Creates the account through the creation panel and waits for the hub.
    // False (with a test failure) when the hub never came.
    bool createAccount(const std::string& name, const std::string& password);

private:
    test_support::TestDatabase database_{"sqlite"};
    std::unique_ptr<test_support::ServerProcess> server_;
    std::unique_ptr<RunnerSession> game_;
};

}  // namespace run_scenarios
