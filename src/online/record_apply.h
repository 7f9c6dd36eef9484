#pragma once
// Writing a downloaded account record into the account keys.
//
// A field that is missing or does not hold a decimal integer stops the apply at
// that field: the keys stored before it stay stored, the rest keep their old
// values and the step after the apply (scene change, purchase, transfer) does
// not happen. The stop is logged; the player sees no message of its own.
//
// `keepLocalValues` is for a record that arrived while a write-back of the
// account was still unsent: the apply walks the same fields and stops at the
// same faults, stores the account state flags (and at sign-in the name and
// token), but leaves the device's values, which are newer than the server's.

#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"
#include "protocol/record.h"

namespace game::online {

struct ApplyResult {
    bool complete = false;
    std::string stoppedAt;  // the record field the apply stopped at, when not complete
};

enum class RefreshScope {
    allFields,    // the main page's refresh and the shop's per-item downloads
    shopOpening,  // opening the shop: the rhino and slow-down counters keep their device values
};

// The refresh apply: "Score1", "bestdistanceCounter1", "jewelScore1"; then
// "asGuest" 0, "alreadyLogged" 1, "firstTimeOpen" 1; then the challenge codes,
// worlds, characters, extras and (all fields only) the two counters.
ApplyResult applyRefresh(platform::PrefsStore& store, const protocol::ReceivedRecord& record, RefreshScope scope,
                         bool keepLocalValues);

struct SignInApplyResult {
    bool complete = false;
    std::string stoppedAt;
    // "firstTimeEverplayed" reads 0 and the record's "transfered" is 0: the
    // guest progress of this device is to be carried into the account.
    bool transferDue = false;
};

// The sign-in apply up to the transfer test: the record's "name" under
// "userNamePref" (and `token` under "sessionToken"), every field in record
// order, then "asGuest" 0, "alreadyLogged" 1, "firstTimeOpen" 1, then the test.
// The server checked the password: a record that arrived is the right account.
// With `keepLocalValues` no transfer is due: the unsent write-back carries
// "transfered" = 1 already.
SignInApplyResult applySignIn(platform::PrefsStore& store, const protocol::ReceivedRecord& record,
                              std::string_view token, bool keepLocalValues);

}  // namespace game::online
