/*
 * Reads, replaces and blanks the session token directly in the store passed in, keeping no copy,
 * so the next read sees a change at once.
 */
#include "online/session.h"

#include "progress/keys.h"

namespace game::online {

std::string sessionToken(const platform::PrefsStore& store) { return store.getString(progress::key::sessionToken); }

void storeSessionToken(platform::PrefsStore& store, std::string_view token) {
    store.setString(progress::key::sessionToken, token);
}

void endSession(platform::PrefsStore& store) { store.setString(progress::key::sessionToken, ""); }

void resetDevice(platform::PrefsStore& store) { store.deleteAll(); }

}  // namespace game::online
