// Form bodies and integer texts, the one place where the wire's encoding is built
// and read on both sides.

#include "protocol/form.h"

#include <limits>
#include <utility>

namespace protocol {
namespace {

// Plain range comparisons keep the result independent of the locale; bytes from 0x80 up match none
// of them and get escaped.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Accepts both letter cases, although percentEncode writes upper case only. -1 marks a character
// that is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes one name or value; false on a broken escape or when the
// decoded text would pass `limit` bytes.
bool decodePiece(std::string_view piece, std::size_t limit, std::string& out, bool& tooLong) {
    out.clear();
    // Tells the caller which failure it was: true for the limit, false for a broken escape.
    tooLong = false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        char c = piece[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%') {
            // Both digits must lie inside the piece: "%4" fails here, "%41" passes.
            if (i + 2 >= piece.size()) return false;
            const int high = hexValue(piece[i + 1]);
            const int low = hexValue(piece[i + 2]);
            if (high < 0 || low < 0) return false;
            // "%4a" gives 4 * 16 + 10 = 74, the letter "J". An escaped plus, "%2B", stays a plus
            // because only a raw one becomes a space.
            c = static_cast<char>((high << 4) | low);
            i += 2;
        }
        // Tested before appending, so exactly `limit` bytes are accepted. Decoded bytes count:
        // "%41%42" is two.
        if (out.size() == limit) {
            tooLong = true;
            return false;
        }
        out += c;
    }
    return true;
}

}  // namespace

// The view points into the stored value, so it must not outlive the form or a change to that
// field. In a form built by hand with a repeated name, the first one wins.
std::optional<std::string_view> Form::find(std::string_view name) const {
    for (const FormField& field : fields) {
        if (field.name == name) return std::string_view(field.value);
    }
    return std::nullopt;
}

std::string encodeInteger(std::int32_t value) { return std::to_string(value); }

std::optional<std::int32_t> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches the empty text as well as a lone sign.
    if (text.empty()) return std::nullopt;
    // 64 bits leave room for one more digit before the check in the loop stops the growth, so a
    // long row of digits cannot overflow.
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // One past the largest magnitude (that of the smallest negative value).
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through for the sake of -2147483648; without the minus sign it is
    // refused here.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Works byte by byte, so a two-byte character becomes two escapes, and a space becomes "%20", not
// "+".
std::string percentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, because a negative char would give a negative index into `hex`.
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Separators inside names and values are escaped, so the raw "&" and "=" are the form's own. No
// fields give an empty body.
std::string encodeForm(const std::vector<FormField>& fields) {
    std::string body;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) body += '&';
        body += percentEncode(fields[i].name);
        body += '=';
        body += percentEncode(fields[i].value);
    }
    return body;
}

// Splits first and decodes afterwards, so an escaped "%26" or "%3D" stays part of its name or
// value. An empty body is a valid form without fields.
FormDecodeResult decodeForm(std::string_view body, const FormLimits& limits) {
    using Status = FormDecodeResult::Status;
    FormDecodeResult result;
    // Drops the fields read so far, so a failed result never carries half a form.
    auto fail = [&result](Status status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        result.form.fields.clear();
        return result;
    };
    std::size_t start = 0;
    bool last = false;
    while (!last) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
            last = true;
        }
        const std::string_view piece = body.substr(start, end - start);
        // After the last piece this lies past the end of the body, but `last` ends the loop before
        // it is used.
        start = end + 1;
        // An empty piece ("a=1&&b=2", a trailing "&") names nothing, so nothing is
        // lost by skipping it.
        if (piece.empty()) continue;

        // Only the first "=" splits: "a=b=c" is field "a" with the value "b=c". Without one, the
        // whole piece is the name.
        const std::size_t equals = piece.find('=');
        const std::string_view rawName = piece.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);

        FormField field;
        bool tooLong = false;
        if (!decodePiece(rawName, limits.maxNameBytes, field.name, tooLong)) {
            return tooLong ? fail(Status::nameTooLong, "a field name is too long")
                           : fail(Status::badEscape, "a field name holds a broken %-escape");
        }
        if (field.name.empty()) return fail(Status::emptyName, "a form piece names no field");
        if (!decodePiece(rawValue, limits.maxValueBytes, field.value, tooLong)) {
            // The name is encoded again so that the message stays plain ASCII whatever bytes the
            // field name holds.
            return tooLong ? fail(Status::valueTooLong, "field \"" + percentEncode(field.name) + "\" is too long")
                           : fail(Status::badEscape,
                                  "field \"" + percentEncode(field.name) + "\" holds a broken %-escape");
        }
        // Compares decoded names, so "a=1&%61=2" is a duplicate.
        if (result.form.has(field.name)) {
            return fail(Status::duplicateField, "field \"" + percentEncode(field.name) + "\" appears twice");
        }
        // Checked before adding: with the default limits the 64th field is kept and the 65th
        // refused.
        if (result.form.fields.size() == limits.maxFields) {
            return fail(Status::tooManyFields, "the form has too many fields");
        }
        result.form.fields.push_back(std::move(field));
    }
    return result;
}

}  // namespace protocol
