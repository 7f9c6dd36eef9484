/*
 * Copies a downloaded account record into the device's stored keys, for a refresh and for a
 * sign-in. Both walk the field tables through `storeFields`, which writes as it goes and hands
 * back the first unusable field; `stopped` logs that field and turns it into an incomplete result.
 * Nothing is rolled back, so the caller must test `complete` before its next step. The two differ
 * in when the signed-in flags are set: after the totals in a refresh, after all three groups in a
 * sign-in.
 */
#include "online/record_apply.h"

#include <array>
#include <optional>
#include <span>

#include "online/session.h"
#include "platform/core/log.h"
#include "progress/keys.h"
#include "protocol/fields.h"

namespace game::online {
namespace {

// The record fields after the three totals, in the order both applies store them.
constexpr std::array<std::string_view, 3> totals = {"score", "distance", "jewel"};
constexpr std::array<std::string_view, 16> unlocksAndCodes = {
    "challenge1", "challenge2", "challenge3", "challenge4", "challenge5", "challenge6",
    "challenge7", "adventure1", "adventure2", "adventure3", "adventure4", "character1",
    "character2", "character3", "powerup1",   "powerup2",
};
// Kept apart from the other fields so that a shop-opening refresh can leave them out.
constexpr std::array<std::string_view, 2> counters = {"slowDownCounter", "rhinoCounter"};

void logStop(std::string_view field) {
    platform::log::warning("the account record from the server has no usable \"" + std::string(field) +
                           "\": the rest of it was not applied");
}

// Stores the fields in order; returns the first one that could not be stored.
std::optional<std::string_view> storeFields(platform::PrefsStore& store, const protocol::ReceivedRecord& record,
                                            std::span<const std::string_view> fields, bool keepLocalValues) {
    // With "score" good and "distance" missing, the score is stored, "distance" is returned and
    // "jewel" is not looked at.
    for (const std::string_view field : fields) {
        const std::optional<std::int32_t> value = record.integer(field);
        if (!value) return field;
        // Comes after the value test, so a bad field stops the walk even when nothing is to be
        // written.
        if (keepLocalValues) continue;
        if (const std::optional<std::string_view> key = protocol::accountKeyOf(field)) store.setInt(*key, *value);
    }
    return std::nullopt;
}

void storeSignedInFlags(platform::PrefsStore& store) {
    store.setInt(progress::key::asGuest, 0);
    store.setInt(progress::key::alreadyLogged, 1);
    store.setInt(progress::key::firstTimeOpen, 1);
}

// A new result starts with `complete` false, and for a sign-in `transferDue` false too, so a stop
// reports no transfer due.
template <class Result>
Result stopped(std::string_view field) {
    logStop(field);
    Result result;
    result.stoppedAt = std::string(field);
    return result;
}

}  // namespace

ApplyResult applyRefresh(platform::PrefsStore& store, const protocol::ReceivedRecord& record, RefreshScope scope,
                         bool keepLocalValues) {
    if (const auto field = storeFields(store, record, totals, keepLocalValues)) return stopped<ApplyResult>(*field);
    // The flags come right after the totals: a record that fails further on
    // already marks the device as signed in.
    storeSignedInFlags(store);
    if (const auto field = storeFields(store, record, unlocksAndCodes, keepLocalValues)) {
        return stopped<ApplyResult>(*field);
    }
    // A shop-opening refresh can complete even when the record lacks the counters, as they are not
    // read.
    if (scope == RefreshScope::allFields) {
        if (const auto field = storeFields(store, record, counters, keepLocalValues)) {
            return stopped<ApplyResult>(*field);
        }
    }
    return ApplyResult{true, {}};
}

SignInApplyResult applySignIn(platform::PrefsStore& store, const protocol::ReceivedRecord& record,
                              std::string_view token, bool keepLocalValues) {
    const std::optional<std::string> name = record.text(protocol::field::name);
    if (!name) return stopped<SignInApplyResult>(protocol::field::name);
    store.setString(progress::key::userNamePref, *name);
    storeSessionToken(store, token);

    for (const std::span<const std::string_view> group :
         {std::span<const std::string_view>(totals), std::span<const std::string_view>(unlocksAndCodes),
          std::span<const std::string_view>(counters)}) {
        if (const auto field = storeFields(store, record, group, keepLocalValues)) {
            return stopped<SignInApplyResult>(*field);
        }
    }
    // A stop in the groups above returns before this line: the new name and token are then stored,
    // but the flags keep their old values.
    storeSignedInFlags(store);

    SignInApplyResult result;
    // "transfered" is read only when this device has never transferred, as
    // the game always did: a device that has cannot stop at that field.
    if (store.getInt(progress::key::firstTimeEverplayed) == 0) {
        const std::optional<std::int32_t> transfered = record.integer(protocol::field::transfered);
        if (!transfered) return stopped<SignInApplyResult>(protocol::field::transfered);
        // A record with 0 and no unsent local values gives true; with 1 it gives false. A stop at
        // this field comes after the values and flags are already stored.
        result.transferDue = *transfered == 0 && !keepLocalValues;
    }
    result.complete = true;
    return result;
}

}  // namespace game::online
