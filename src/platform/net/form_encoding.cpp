// The body of a form POST. Every byte outside the unreserved set (ALPHA DIGIT
// "-" "." "_" "~") travels as %XX with upper-case hex digits, so a UTF-8 name
// goes out byte by byte. A space becomes "%20", not "+": every form decoder
// reads "%20" as a space, while a "+" is only understood by the ones that follow
// the form rules and not plain percent-decoding.

#include "platform/net/http_client.h"

namespace platform::net {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEncoded(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

}  // namespace

std::string encodeForm(const std::vector<FormField>& fields) {
    std::string body;
    bool first = true;
    for (const FormField& field : fields) {
        if (!first) body += '&';
        first = false;
        appendEncoded(body, field.name);
        body += '=';
        appendEncoded(body, field.value);
    }
    return body;
}

}  // namespace platform::net
