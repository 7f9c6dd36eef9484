/*
 * Copies an account's name and integer fields into a record, adds the token if there is one, and
 * has the protocol code write the text.
 */
#include "server/api/record_text.h"

#include "protocol/fields.h"
#include "protocol/record.h"

namespace server::api {

std::string recordText(const storage::Account& account, const std::optional<std::string>& token) {
    protocol::RecordToSend record;
    record.name = account.name;
    for (const std::string_view key : protocol::recordIntegerKeys()) {
        const std::optional<storage::Field> field = storage::fieldByName(key);
        // A key without a column is sent as 0, whereas the write routes throw for one.
        record.integers.emplace_back(key, field ? account.record[*field] : 0);
    }
    record.token = token;
    return protocol::writeRecord(record);
}

}  // namespace server::api
