/*
 * Turns contacts with end markers into requests in the progress store. Both checks test for the
 * same tag and differ in the key they hand to raise().
 */
#include "world/stream/tile_end_check.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"
#include "progress/keys.h"

namespace game {
namespace {

void raise(const platform::Component& check, std::string_view flag) {
    platform::PrefsStore* keys = check.engine().service<platform::PrefsStore>();
    // The request is dropped here, not kept for later; the log line is its one trace.
    if (keys == nullptr) {
        platform::log::error(check.typeName() + ": no progress store; the tile stream cannot be told");
        return;
    }
    keys->setInt(flag, 1);
}

}  // namespace

void tileEndCheck::onTriggerEnter(const platform::Contact& contact) {
    if (contact.otherTag == "tileEnd") raise(*this, progress::key::tileEnd);
}

void tileEndCheckDestroy::onTriggerEnter(const platform::Contact& contact) {
    if (contact.otherTag == "tileEnd") raise(*this, progress::key::tileEndDestroy);
}

}  // namespace game
