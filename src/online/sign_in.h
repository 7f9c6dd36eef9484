#pragma once
// The two ways into an account that end in the hub: the sign-in panel
// (`LoadJSON` `RequestWebService2`) and the end of account creation
// (`LoadJSONUsers` `RequestWebService3`). Both download the record, apply it
// with the sign-in apply and, on the first sign-in on this device into an
// account that never received a write-back, carry the guest progress into it
// and start the full write-back without waiting for its reply. The caller
// loads the hub ("start") when the outcome is `applied`.
//
// The server checks the password: the device never sees the account's and
// never keeps the typed one.

#include <string>

#include "online/server_link.h"
#include "platform/core/task.h"

namespace game::online {

enum class SignInOutcome {
    notDone,         // the request did not finish: nothing happens
    networkFailure,  // the panel shows its connection error
    httpFailure,     // the same
    noAccount,       // no data: an unknown name or a wrong password, alike
    applyFailed,     // a record that could not be applied (connection error); the keys before the fault stay
    applied,         // signed in: load "start"
};

struct SignInResult {
    SignInOutcome outcome = SignInOutcome::notDone;
    bool transferred = false;
    // After creation the transfer's write-back first tests the network; with
    // none it is not sent (the record stays marked unsent) and the creation
    // panel shows its connection error on the way to the hub.
    bool writeBackOffline = false;
};

// The sign-in panel: the typed name and password.
platform::Task signIn(ServerLink& link, std::string name, std::string password, SignInResult& out);

// After a creation: the new account's record, read with the token the creation
// stored. `name` is the name typed for the new account.
platform::Task openCreatedAccount(ServerLink& link, std::string name, SignInResult& out);

}  // namespace game::online
