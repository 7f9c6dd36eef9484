/*
 * Keeps the unsent mark as two keys, an order code and an account name, and turns them back into a
 * record. The code alone decides whether a mark stands: at 0 the name is not even read.
 */
#include "online/unsent_record.h"

namespace game::online {
namespace {

constexpr int signInOrderCode = 1;
constexpr int endOfRunOrderCode = 2;

}  // namespace

std::optional<UnsentRecord> unsentRecord(const platform::PrefsStore& store) {
    const int code = store.getInt(key::pendingWriteBack);
    if (code == 0) return std::nullopt;
    UnsentRecord record;
    record.name = store.getString(key::pendingWriteBackName);
    record.order = code == endOfRunOrderCode ? protocol::WriteBackOrder::endOfRun
                                             : protocol::WriteBackOrder::signInAndUnlock;
    return record;
}

bool isUnsent(const platform::PrefsStore& store, std::string_view name) {
    const std::optional<UnsentRecord> record = unsentRecord(store);
    return record && record->name == name;
}

// There is room for one mark, so marking a second account replaces the first. The name is written
// before the code, so a fresh mark does not stand before its name is there.
void markUnsent(platform::PrefsStore& store, std::string_view name, protocol::WriteBackOrder order) {
    store.setString(key::pendingWriteBackName, name);
    store.setInt(key::pendingWriteBack,
                 order == protocol::WriteBackOrder::endOfRun ? endOfRunOrderCode : signInOrderCode);
}

void clearUnsent(platform::PrefsStore& store) {
    store.setInt(key::pendingWriteBack, 0);
    store.setString(key::pendingWriteBackName, "");
}

}  // namespace game::online
