// The game's reader of the record reply ("userlogdb.php") and of the creation
// reply, fed arbitrary bodies.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/fields.h"
#include "protocol/form.h"
#include "protocol/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const protocol::JsonKind kind = protocol::jsonKind(body);
    const std::optional<protocol::ReceivedRecord> record = protocol::readRecord(body);
    if (record.has_value() != (kind != protocol::JsonKind::none)) std::abort();
    if (record) {
        for (const std::string_view key : protocol::recordIntegerKeys()) {
            const std::optional<std::int32_t> value = record->integer(key);
            // An integer read is the decimal reading of the value's text.
            if (value && protocol::parseInteger(record->text(key).value_or("")) != value) std::abort();
        }
        record->text("name");
        record->text("token");
    }
    protocol::readCreationReply(body);
    return 0;
}
