// "userlogdb.php" (sign-in and record download), "usersupdatedb2.php" (the full
// write-back) and "updateresultdb2.php" (the shop's write).

#include <vector>

#include "protocol/account_rules.h"
#include "protocol/fields.h"
#include "server/api/form_fields.h"
#include "server/api/game_service.h"
#include "server/api/record_text.h"
#include "server/auth/session_token.h"

namespace server::api {
namespace {

// What a sign-in that fails answers: the same empty body whether the name has
// no account or the password is wrong, so the two cannot be told apart.
http::Response noAccount() { return http::textResponse(200, ""); }

storage::FieldValue fieldValue(std::string_view key, std::int32_t value) {
    const std::optional<storage::Field> field = storage::fieldByName(key);
    if (!field) throw std::logic_error("record key without a column: " + std::string(key));
    return {*field, value};
}

}  // namespace

void GameService::recordRequest(Call& call) {
    if (call.form.has(protocol::field::password)) {
        signIn(call);
    } else {
        download(call);
    }
}

void GameService::signIn(Call& call) {
    std::string name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    std::string password = requireText(call.form, protocol::field::password, protocol::maximumPasswordBytes);
    const std::string address = call.request.clientAddress;
    const std::int64_t now = call.now;
    if (limits_.usedUp(name, address, now)) throw RequestError(429, "too many failed sign-ins; try again later");
    inBackground(hashPool_, call, [this, name = std::move(name), password = std::move(password), address, now] {
        // The slot is taken before the hash, in one step for the name and the
        // address: past a limit nothing is hashed, however many arrive at once.
        if (!limits_.begin(name, address, now)) {
            throw RequestError(429, "too many failed sign-ins; try again later");
        }
        const std::optional<storage::Credentials> credentials = storage_.credentials(name);
        const bool right = credentials ? hasher_.verify(credentials->passwordHash, password)
                                       : hasher_.verifyAgainstDummy(password);
        if (!right) return noAccount();
        limits_.succeeded(name, address, now);
        const std::string token = startSession(credentials->accountId, now);
        const std::optional<storage::Account> account = storage_.findAccount(name);
        if (!account) return noAccount();  // deleted in the meantime
        return http::jsonResponse(recordText(*account, token));
    });
}

std::string GameService::authorisedName(const Call& call) {
    std::string name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    const std::string token = requireToken(call.form);
    if (!storage_.sessionValid(name, auth::tokenHash(token), call.now)) {
        throw RequestError(401, "no valid session token");
    }
    return name;
}

void GameService::download(Call& call) {
    const std::string name = authorisedName(call);
    const std::optional<storage::Account> account = storage_.findAccount(name);
    if (!account) {
        call.reply(noAccount());
        return;
    }
    call.reply(http::jsonResponse(recordText(*account, std::nullopt)));
}

void GameService::writeBack(Call& call) {
    // The session first: a caller without one learns nothing but 401.
    std::string name = authorisedName(call);
    std::vector<storage::FieldValue> values;
    for (const std::string_view key : protocol::recordIntegerKeys()) {
        std::int32_t value = requireInteger(call.form, key);
        // Every full write-back marks the account as having received one, so no
        // device carries its guest progress into it any more.
        if (key == protocol::field::transfered) value = protocol::writeBackTransfered;
        values.push_back(fieldValue(key, value));
    }
    writeFields(call, std::move(name), std::move(values));
}

void GameService::shopWrite(Call& call) {
    std::string name = authorisedName(call);
    std::vector<storage::FieldValue> values;
    for (const std::string_view key : protocol::shopWriteKeys()) {
        values.push_back(fieldValue(key, requireInteger(call.form, key)));
    }
    writeFields(call, std::move(name), std::move(values));
}

// On a writer thread (see GameService::route).
void GameService::writeFields(Call& call, std::string name, std::vector<storage::FieldValue> values) {
    if (!storage_.updateFields(name, values)) throw RequestError(404, "no such account");
    call.reply(http::textResponse(200, "ok\n"));
}

}  // namespace server::api
