#pragma once
// The signed-in account's session on this device. The server checks the
// password at sign-in and answers with a session token; the device keeps the
// token (never the password) under "sessionToken" and sends it with every
// request that reads or writes the account's record.

#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"

namespace game::online {

std::string sessionToken(const platform::PrefsStore& store);
void storeSessionToken(platform::PrefsStore& store, std::string_view token);

// Logout (every route of it): the token goes, so the account's record can no
// longer be read or written from this device until the next sign-in. The
// account keys stay, as does a write-back still unsent: a later sign-in of the
// same account sends it first.
void endSession(platform::PrefsStore& store);

// The main page's reset: every key of the store goes, the token with them.
void resetDevice(platform::PrefsStore& store);

}  // namespace game::online
