// The server's form parser and field readers, fed arbitrary request bodies.
// A body either decodes or is refused with a reason; what decodes encodes and
// decodes again to the same fields; reading fields never does more than refuse.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/account_rules.h"
#include "protocol/form.h"
#include "server/api/form_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const protocol::FormDecodeResult decoded = protocol::decodeForm(body);
    if (decoded.status != protocol::FormDecodeResult::Status::ok) {
        if (decoded.error.empty() || !decoded.form.fields.empty()) std::abort();
    } else {
        const protocol::FormDecodeResult again = protocol::decodeForm(protocol::encodeForm(decoded.form.fields));
        if (again.status != protocol::FormDecodeResult::Status::ok || again.form.fields != decoded.form.fields) {
            std::abort();
        }
    }
    try {
        const protocol::Form form = server::api::readForm(body);
        for (const char* name : {"name", "ps", "country", "suggestionTxt"}) {
            try {
                const std::string text = server::api::requireText(form, name, 64);
                protocol::checkNewName(text);
                protocol::checkNewPassword(text);
            } catch (const server::api::RequestError&) {
            }
        }
        for (const char* name : {"score", "distance", "jewel", "challenge1", "transfered"}) {
            try {
                server::api::requireInteger(form, name);
            } catch (const server::api::RequestError&) {
            }
        }
        try {
            server::api::requireToken(form);
        } catch (const server::api::RequestError& e) {
            if (e.status() != 401) std::abort();
        }
    } catch (const server::api::RequestError& e) {
        if (e.status() != 400) std::abort();
    }
    // The panel's filters settle on a text they leave alone.
    const std::string name = protocol::filterName(body);
    if (protocol::filterName(name) != name) std::abort();
    const std::string password = protocol::filterPassword(body);
    if (protocol::filterPassword(password) != password) std::abort();
    return 0;
}
