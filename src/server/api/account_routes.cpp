// "userseditingdb.php" (creation) and "usercheckdb.php" (is a name taken).

#include "protocol/account_rules.h"
#include "protocol/fields.h"
#include "protocol/record.h"
#include "server/api/form_fields.h"
#include "server/api/game_service.h"
#include "server/auth/session_token.h"

namespace server::api {

std::string GameService::startSession(std::int64_t accountId, std::int64_t now) {
    std::string token = auth::newSessionToken();
    storage_.createSession(accountId, auth::tokenHash(token), now + config_.sessionSeconds, now);
    return token;
}

void GameService::create(Call& call) {
    // The same rules as the game's creation panel: a name or password the panel
    // could not have produced is refused, so no client can bypass them.
    storage::NewAccount account;
    account.name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    if (const auto problem = protocol::checkNewName(account.name); problem != protocol::AccountRuleProblem::none) {
        throw RequestError(400, "field \"name\": " + std::string(protocol::describe(problem)));
    }
    std::string password = requireText(call.form, protocol::field::password, protocol::maximumPasswordBytes);
    if (const auto problem = protocol::checkNewPassword(password); problem != protocol::AccountRuleProblem::none) {
        throw RequestError(400, "field \"ps\": " + std::string(protocol::describe(problem)));
    }
    account.country = requireText(call.form, protocol::field::country, protocol::maximumCountryBytes);
    for (const std::string_view key : protocol::creationOrder()) {
        const std::optional<std::string_view> recordKey = protocol::recordKeyOfCreationField(key);
        if (!recordKey) continue;
        const std::optional<storage::Field> field = storage::fieldByName(*recordKey);
        if (!field) continue;
        account.record[*field] = requireInteger(call.form, key);
    }
    account.createdAt = call.now;
    // A name already held is refused before the costly hash; the database's
    // constraint still decides a race between two creations of one name.
    if (storage_.credentials(account.name)) throw RequestError(409, "the name is taken");

    const std::int64_t now = call.now;
    const std::string address = call.request.clientAddress;
    // A cheap look first, so that a flood of creations waits in no queue.
    if (config_.creationsPerAddress > 0 &&
        storage_.failedSignIns("create:" + address, now) >= config_.creationsPerAddress) {
        throw RequestError(429, "too many accounts created from this address; try again later");
    }
    inBackground(hashPool_, call, [this, account = std::move(account), password = std::move(password), now,
                                   address]() mutable {
        // One client may create only a few accounts a minute; the slot is taken
        // before the costly hash.
        if (config_.creationsPerAddress > 0) {
            const storage::AttemptLimit limit{"create:" + address, config_.creationsPerAddress,
                                              config_.creationWindowSeconds};
            if (!storage_.takeAttempts({&limit, 1}, now)) {
                throw RequestError(429, "too many accounts created from this address; try again later");
            }
        }
        account.passwordHash = hasher_.hash(password);
        const storage::CreateResult created = storage_.createAccount(account);
        if (created.status == storage::CreateResult::Status::taken) throw RequestError(409, "the name is taken");
        return http::jsonResponse(protocol::writeCreationReply(startSession(created.id, now)));
    });
}

void GameService::nameCheck(Call& call) {
    const std::string name = requireText(call.form, protocol::field::name, protocol::maximumNameBytes);
    if (storage_.credentials(name)) {
        call.reply(http::jsonResponse(protocol::writeNameTakenReply(name)));
    } else {
        call.reply(http::textResponse(200, ""));
    }
}

}  // namespace server::api
