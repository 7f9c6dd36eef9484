/*
 * Parses the head of an HTTP/1.x request from a buffer that may still be filling, and decodes a
 * chunked body piece by piece. The head parser keeps nothing between calls: it starts again at the
 * buffer's first byte, and gives back a default result while the closing empty line is missing.
 * The body decoder does the opposite: it holds its phase and counts across calls and erases from
 * the input what it has consumed. Both report bad input as a refusal with an HTTP status and a
 * short reason.
 */
#include "server/http/request_head.h"

#include <algorithm>

namespace server::http {
namespace {

// The longest method the server could ever be asked for, with room to spare: a
// first word longer than this is not HTTP.
constexpr std::size_t maxMethodBytes = 16;
// Fifteen digits stay below 10^15, so the sum fits a 64-bit size_t without wrapping. No body limit
// is applied to the value in this parser.
constexpr std::size_t maxContentLengthDigits = 15;

bool isTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    // Setting bit 0x20 folds 'A' (0x41) onto 'a' (0x61), so one range test covers both cases.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isTargetChar(unsigned char c) { return c > 0x20 && c < 0x7f; }

// Bytes from 0x80 up pass; control characters other than tab do not, so a lone CR or a NUL inside
// a value gets the request refused.
bool isFieldValueChar(unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7f); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// The result is a view into the same characters, so it lives no longer than they do.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

HeadResult refused(int status, std::string reason) {
    HeadResult result;
    result.state = HeadResult::State::refused;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// Gives -1 for anything that is not a hex digit; callers test for that before using the value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands, so "%zz" and a final "%4"
        // come out unchanged. Decoding is done once: "%2541" gives "%41".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Checks the request line as far as it has arrived ("POST /userlogdb.php HTTP/1.1"),
// so that garbage is answered at once instead of waiting for a line end that
// may never come. Empty when nothing is wrong so far.
std::optional<HeadResult> checkPartialRequestLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] != ' ') {
        if (!isTokenChar(static_cast<unsigned char>(line[i]))) return refused(400, "malformed request line");
        // Sixteen characters pass and the seventeenth is refused, even if no space has come yet.
        if (++i > maxMethodBytes) return refused(400, "malformed request line");
    }
    // The text ran out inside the method, which is no error yet: more may arrive. The same holds
    // for the target below.
    if (i == line.size()) return std::nullopt;
    if (i == 0) return refused(400, "malformed request line");
    ++i;  // the space after the method
    const std::size_t targetStart = i;
    while (i < line.size() && line[i] != ' ') {
        if (!isTargetChar(static_cast<unsigned char>(line[i]))) return refused(400, "malformed request line");
        ++i;
    }
    if (i == line.size()) return std::nullopt;
    if (i == targetStart) return refused(400, "malformed request line");
    ++i;
    const std::string_view version = line.substr(i);
    constexpr std::string_view prefix = "HTTP/";
    // Only as much of "HTTP/" as has arrived is compared, so "HT" passes and "HX" is refused at
    // once.
    const std::size_t common = std::min(version.size(), prefix.size());
    if (version.substr(0, common) != prefix.substr(0, common)) return refused(400, "malformed request line");
    if (version.size() > 8) return refused(400, "malformed request line");
    for (std::size_t k = prefix.size(); k < version.size(); ++k) {
        const char c = version[k];
        const bool digit = c >= '0' && c <= '9';
        // Index 5 must be a digit, 6 the dot and 7 a digit. "HTTP/2.0" therefore passes here and
        // gets its 505 from parseRequestHead.
        if (k == 6 ? c != '.' : !digit) return refused(400, "malformed request line");
    }
    return std::nullopt;
}

}  // namespace

// The first field of that name wins, compared without regard to ASCII case. The view points into
// `fields`, so it must not outlive the head or a change to them.
std::optional<std::string_view> RequestHead::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (sameName(key, name)) return std::string_view(value);
    }
    return std::nullopt;
}

HeadResult parseRequestHead(std::string_view buffer, const HeadLimits& limits) {
    const std::size_t firstLineEnd = buffer.find('\n');
    const std::string_view firstLine =
        buffer.substr(0, firstLineEnd == std::string_view::npos ? buffer.size() : firstLineEnd);
    {
        std::string_view line = firstLine;
        if (firstLineEnd != std::string_view::npos) {
            // A first line ended by a bare LF is refused. An empty first line, "\r\n", gets past
            // this test but fails the three-part check below.
            if (line.empty() || line.back() != '\r') return refused(400, "malformed request line");
            line.remove_suffix(1);
        } else if (!line.empty() && line.back() == '\r') {
            // The CR may have arrived before its LF. Left in place it would count as a ninth
            // version character and refuse a good request.
            line.remove_suffix(1);
        }
        if (auto problem = checkPartialRequestLine(line)) return std::move(*problem);
        // A whole line must have its three parts, whether or not the head's end is here.
        if (firstLineEnd != std::string_view::npos) {
            const std::size_t first = line.find(' ');
            const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
            // In "GET / HTTP/1.1" the second space is at 5 and the size is 14, which leaves
            // exactly 8 for the version.
            if (second == std::string_view::npos || line.size() - second - 1 != 8) {
                return refused(400, "malformed request line");
            }
        }
    }
    const std::size_t end = buffer.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        // With no end in sight, a buffer of exactly maxBytes still waits; one byte more is
        // refused.
        if (buffer.size() > limits.maxBytes) return refused(431, "request head too large");
        return HeadResult{};
    }
    // Measures the head alone, so body bytes already in the buffer do not count against the limit.
    if (end + 4 > limits.maxBytes) return refused(431, "request head too large");

    HeadResult result;
    RequestHead& head = result.head;
    // Includes the empty line, so the body starts at this offset in the buffer.
    head.bytes = end + 4;
    // The request line: method SP target SP HTTP/1.x
    std::string_view line = firstLine.substr(0, firstLine.size() - 1);
    const std::size_t firstSpace = line.find(' ');
    const std::size_t secondSpace = line.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
        return refused(400, "malformed request line");
    }
    head.method = std::string(line.substr(0, firstSpace));
    std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/") return refused(400, "malformed request line");
    if (version == "HTTP/1.1") {
        head.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        head.minorVersion = 0;
    } else {
        return refused(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
    }
    // The absolute form ("http://host/path"), which a client talking to a proxy sends.
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (target.size() >= scheme.size() && sameName(target.substr(0, scheme.size()), scheme)) {
            const std::size_t slash = target.find('/', scheme.size());
            target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
            break;
        }
    }
    // This also turns away the "*" target and the host:port form used by CONNECT.
    if (target.empty() || target.front() != '/') return refused(400, "malformed request target");
    // The query is cut off before decoding, so an escaped question mark stays in the path:
    // "/a%3Fb?c" gives "/a?b".
    head.path = percentDecoded(target.substr(0, target.find_first_of("?#")));

    // The header fields, one a line, up to the empty line.
    std::size_t at = firstLineEnd + 1;
    int contentLengths = 0;
    bool transferEncoding = false;
    bool connectionClose = false;
    bool connectionKeepAlive = false;
    // `end` is where the last field's CRLF begins, so fields lie before end + 2. With no fields,
    // `at` already equals end + 2 and the loop is skipped. No line in the loop is empty, since an
    // empty one would have been found as `end`; that is why front() below needs no check.
    while (at < end + 2) {
        const std::size_t lineEnd = buffer.find("\r\n", at);
        const std::string_view fieldLine = buffer.substr(at, lineEnd - at);
        at = lineEnd + 2;
        // Some readers take a lone LF as a line end and would see two fields where this parser
        // sees one.
        if (fieldLine.find('\n') != std::string_view::npos) return refused(400, "malformed header field");
        if (fieldLine.front() == ' ' || fieldLine.front() == '\t') {
            return refused(400, "folded header field");
        }
        const std::size_t colon = fieldLine.find(':');
        if (colon == std::string_view::npos || colon == 0) return refused(400, "malformed header field");
        const std::string_view name = fieldLine.substr(0, colon);
        // A space is not a token character, so "Content-Length : 5" is refused rather than read as
        // a different name.
        if (!std::all_of(name.begin(), name.end(), [](char c) { return isTokenChar(static_cast<unsigned char>(c)); })) {
            return refused(400, "malformed header field");
        }
        const std::string_view value = trimmed(fieldLine.substr(colon + 1));
        if (!std::all_of(value.begin(), value.end(),
                         [](char c) { return isFieldValueChar(static_cast<unsigned char>(c)); })) {
            return refused(400, "malformed header field");
        }
        if (head.fields.size() >= limits.maxFields) return refused(431, "too many header fields");
        if (sameName(name, "Content-Length")) {
            // A repeat is refused even when both values are equal.
            if (++contentLengths > 1) return refused(400, "more than one Content-Length");
            // Digits only: "+5", "-1" and "5, 5" are all invalid.
            if (value.empty() || value.size() > maxContentLengthDigits ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return refused(400, "invalid Content-Length");
            }
            head.contentLength = 0;
            for (const char c : value) head.contentLength = head.contentLength * 10 + static_cast<std::size_t>(c - '0');
        } else if (sameName(name, "Transfer-Encoding")) {
            transferEncoding = true;
        } else if (sameName(name, "Connection")) {
            std::string_view rest = value;
            // The value is a comma-separated list, as in "keep-alive, Upgrade". The flags add up
            // over repeated Connection fields, and unknown tokens are ignored.
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                const std::string_view token = trimmed(rest.substr(0, comma));
                if (sameName(token, "close")) connectionClose = true;
                if (sameName(token, "keep-alive")) connectionKeepAlive = true;
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        } else if (sameName(name, "Expect")) {
            if (!sameName(value, "100-continue")) return refused(417, "unknown expectation");
            head.expectContinue = true;
        }
        head.fields.emplace_back(std::string(name), std::string(value));
    }
    // Tested after the loop so that the order of the two fields does not matter. Two stated
    // lengths could make two readers disagree on where the body ends.
    if (transferEncoding && contentLengths > 0) return refused(400, "Transfer-Encoding together with Content-Length");
    if (transferEncoding) {
        // Only the chunked coding on its own: anything else could be read in two ways.
        const std::optional<std::string_view> coding = head.field("Transfer-Encoding");
        const auto fieldsNamed = std::count_if(head.fields.begin(), head.fields.end(), [](const auto& entry) {
            return sameName(entry.first, "Transfer-Encoding");
        });
        // field() returns only the first match, hence the count to catch a second one. "gzip,
        // chunked" is refused too, because the whole value must be "chunked".
        if (fieldsNamed != 1 || !coding || !sameName(*coding, "chunked")) {
            return refused(501, "only Transfer-Encoding: chunked is understood");
        }
        head.chunked = true;
    }
    // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless asked to stay. "close" wins
    // when both tokens are sent.
    head.keepAlive = head.minorVersion == 1 ? !connectionClose : (connectionKeepAlive && !connectionClose);
    // Without a body there is nothing for the client to be told to continue with.
    if (head.contentLength == 0 && !head.chunked) head.expectContinue = false;
    result.state = HeadResult::State::complete;
    return result;
}

ChunkedBody::State ChunkedBody::fail(int status, std::string reason) {
    status_ = status;
    reason_ = std::move(reason);
    return State::refused;
}

// Consumes as much of `input` as it can and appends the decoded data to `body`; pass the same
// `body` on each call, as its size counts towards the limit. "4\r\nWiki\r\n0\r\n\r\n" goes through
// size, data, dataEnd, size and trailer, and ends as done with "Wiki".
ChunkedBody::State ChunkedBody::take(std::string& input, std::string& body) {
    constexpr std::size_t maxLineBytes = 256;
    std::size_t at = 0;
    State state = State::more;
    while (state == State::more) {
        if (phase_ == Phase::data) {
            const std::size_t taken = std::min(remaining_, input.size() - at);
            body.append(input, at, taken);
            at += taken;
            remaining_ -= taken;
            // The input is used up in mid-chunk; `remaining_` carries the rest over to the next
            // call.
            if (remaining_ > 0) break;
            phase_ = Phase::dataEnd;
            continue;
        }
        const std::size_t lineEnd = input.find("\r\n", at);
        if (lineEnd == std::string::npos) {
            // An unfinished line stays in `input` for the next call, but may not grow past 256
            // bytes.
            if (input.size() - at > maxLineBytes) state = fail(400, "malformed chunked body");
            break;
        }
        const std::string_view line(input.data() + at, lineEnd - at);
        at = lineEnd + 2;
        if (phase_ == Phase::dataEnd) {
            // The data must be followed directly by CRLF; other text here means the chunk was
            // longer than its stated size.
            if (!line.empty()) state = fail(400, "malformed chunked body");
            phase_ = Phase::size;
        } else if (phase_ == Phase::size) {
            // Chunk extensions are ignored: "1a;x=1" is a chunk of 26 bytes.
            const std::string_view digits = line.substr(0, line.find(';'));
            // Eight hex digits reach at most 0xFFFFFFFF, which fits 32 bits.
            if (digits.empty() || digits.size() > 8) {
                state = fail(400, "malformed chunked body");
                break;
            }
            std::size_t size = 0;
            for (const char c : digits) {
                const int value = hexValue(c);
                if (value < 0) return fail(400, "malformed chunked body");
                size = size * 16 + static_cast<std::size_t>(value);
            }
            // Refused on the announced size, before its data is taken. With a limit of 16384, a
            // body of 16000 and a chunk of "200" (512) make 16512, which is too much.
            if (body.size() + size > maxBytes_) return fail(413, "request body too large");
            if (size == 0) {
                phase_ = Phase::trailer;
            } else {
                remaining_ = size;
                phase_ = Phase::data;
            }
        } else {  // trailer fields, read and dropped, up to the empty line
            // Counts the CRLF as well, and adds up across calls, so many short trailer lines meet
            // the same limit as one long line.
            trailerBytes_ += line.size() + 2;
            if (trailerBytes_ > 8 * 1024) return fail(431, "request trailer too large");
            if (line.empty()) state = State::done;
        }
    }
    // Bytes after the final empty line stay in `input`; they belong to whatever follows this body
    // on the connection.
    input.erase(0, at);
    return state;
}

}  // namespace server::http
