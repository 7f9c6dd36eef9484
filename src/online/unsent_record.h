#pragma once
// The device's mark of an account record that has not reached the server.
//
// A full write-back marks the record unsent before it leaves and only its
// success clears the mark, so a write-back that fails, or whose reply never
// comes because the app was closed, is not forgotten: before the next download
// of that account's record the device sends it again, and a download that
// arrives while the mark stands does not put the server's older values over
// the device's (a run's points, a paid unlock).

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/prefs_store.h"
#include "protocol/fields.h"

namespace game::online {

namespace key {
// int: 0 when nothing is unsent; else the field order to send it in again
// (1 the sign-in and unlock order, 2 the end-of-run order).
inline constexpr std::string_view pendingWriteBack = "pendingWriteBack";
// string: the account whose record it is.
inline constexpr std::string_view pendingWriteBackName = "pendingWriteBackName";
}  // namespace key

struct UnsentRecord {
    std::string name;
    protocol::WriteBackOrder order = protocol::WriteBackOrder::signInAndUnlock;
};

// The mark, or nothing when every write-back went through (an unknown order
// number reads as the sign-in order: the server takes the fields in any order).
std::optional<UnsentRecord> unsentRecord(const platform::PrefsStore& store);
// True when the record of the account `name` is unsent.
bool isUnsent(const platform::PrefsStore& store, std::string_view name);

void markUnsent(platform::PrefsStore& store, std::string_view name, protocol::WriteBackOrder order);
void clearUnsent(platform::PrefsStore& store);

}  // namespace game::online
