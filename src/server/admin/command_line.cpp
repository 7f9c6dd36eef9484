/*
 * Turns the program's arguments into a CommandLine or a message saying what is wrong with them.
 * One pass over the arguments fills in the options and collects everything else as words; only
 * then do the words choose the command. The first bad option ends the parse, and its message comes
 * back in place of a command line, so a caller never sees a half-filled one. Limits that were not
 * given stay empty, which lets serve() tell them from a given 0.
 */
#include "server/admin/command_line.h"

#include <charconv>

namespace server::admin {
namespace {

// Succeeds only if the whole text is one number that fits the type. from_chars skips no spaces and
// takes no plus sign, and for "12x" it stops at the x, so `end` falls short of the text's end and
// the text is refused. Empty and overflowing text fail through `error`. `out` may already be
// changed after a failure, as with "12x", so callers must drop it.
template <typename Number>
bool parseNumber(const std::string& text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// An empty commandLine is what marks the result as failed.
ParseResult failure(std::string error) { return ParseResult{std::nullopt, std::move(error)}; }

}  // namespace

// Written by hand, apart from the parser: an option, a command or a default in CommandLine that
// changes has to be changed here and in the header's summary too.
const char* usageText() {
    return "usage:\n"
           "  runner-server [serve] [--listen ADDR:PORT] [--db ADDRESS] [--threads N] [--db-connections N]\n"
           "                [--trust-proxy] [--leaderboard-cache-ms N] [--rank-lag-ms N] [--header-timeout-ms N]\n"
           "                [--body-timeout-ms N] [--idle-timeout-s N] [--connections-per-address N]\n"
           "                [--sign-ins-per-name N] [--sign-ins-per-address N] [--creations-per-address N]\n"
           "                [--suggestions-per-address N] [--suggestion-bytes N] [--create]\n"
           "  runner-server news set VERSION | news clear | news show     [--db ADDRESS]\n"
           "  runner-server suggestions list                              [--db ADDRESS]\n"
           "  runner-server account delete NAME | account export NAME     [--db ADDRESS]\n"
           "  runner-server check                                         [--db ADDRESS]\n"
           "ADDRESS: sqlite:PATH (default sqlite:runner-server.sqlite) or postgresql://...\n"
           "--listen defaults to 127.0.0.1:8765 (loopback only).\n";
}

// Options may stand before, between or after the command's words, and each command accepts all of
// them: "--db X news show" and "news show --db X" give the same result. When an option is
// repeated, the last value counts.
ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next argument as it stands, even if it begins with a dash, and moves `i` past
        // it so that the loop does not read it again as an option or a word. It returns false when
        // the option was the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        // Returns at once, so nothing after it is checked; a bad option before it has already
        // ended the parse with an error.
        if (a == "--help" || a == "-h") {
            line.command = Command::help;
            return ParseResult{line, {}};
        } else if (a == "--listen") {
            if (!value(text)) return failure("--listen needs ADDR:PORT");
            const auto address = http::parseListenAddress(text);
            if (!address) return failure("--listen: \"" + text + "\" is not ADDR:PORT (IPv6 in brackets)");
            line.listen = *address;
        } else if (a == "--db") {
            if (!value(line.database)) return failure("--db needs an address");
        } else if (a == "--threads") {
            // The field is unsigned, so from_chars itself refuses "-1" and only the upper bound
            // needs a test. The order of the three conditions matters: the number is read only if
            // there is a value, and compared only if it was read.
            if (!value(text) || !parseNumber(text, line.threads) || line.threads > 1024) {
                return failure("--threads needs a number from 0 to 1024");
            }
        } else if (a == "--db-connections") {
            if (!value(text) || !parseNumber(text, line.databaseConnections) || line.databaseConnections > 1024) {
                return failure("--db-connections needs a number from 0 to 1024");
            }
        } else if (a == "--trust-proxy") {
            line.trustProxy = true;
        } else if (a == "--create") {
            line.create = true;
        } else if (a == "--leaderboard-cache-ms") {
            // Signed, so that "-1" parses and is then refused by the range test. The option's
            // field is set only after all tests pass.
            std::int64_t ms = 0;
            if (!value(text) || !parseNumber(text, ms) || ms < 0) {
                return failure("--leaderboard-cache-ms needs a number of milliseconds");
            }
            line.leaderboardCacheMs = ms;
        } else if (a == "--rank-lag-ms") {
            std::int64_t ms = 0;
            if (!value(text) || !parseNumber(text, ms) || ms < 0 || ms > 60'000) {
                return failure("--rank-lag-ms needs a number of milliseconds from 0 to 60000");
            }
            line.rankLagMs = ms;
        } else if (a == "--header-timeout-ms" || a == "--body-timeout-ms") {
            std::int64_t ms = 0;
            // Zero is refused here, unlike for the cache and lag options: a deadline is at least
            // one millisecond and at most an hour.
            if (!value(text) || !parseNumber(text, ms) || ms < 1 || ms > 3'600'000) {
                return failure(a + " needs a number of milliseconds from 1 to 3600000");
            }
            (a == "--header-timeout-ms" ? line.headerTimeoutMs : line.bodyTimeoutMs) = ms;
        } else if (a == "--idle-timeout-s") {
            unsigned seconds = 0;
            if (!value(text) || !parseNumber(text, seconds) || seconds < 1 || seconds > 3600) {
                return failure("--idle-timeout-s needs a number of seconds from 1 to 3600");
            }
            line.idleTimeoutSeconds = seconds;
        } else if (a == "--connections-per-address") {
            unsigned count = 0;
            if (!value(text) || !parseNumber(text, count) || count > 1'000'000) {
                return failure("--connections-per-address needs a number (0: no cap)");
            }
            line.connectionsPerAddress = count;
        } else if (a == "--sign-ins-per-name" || a == "--sign-ins-per-address" || a == "--creations-per-address" ||
                   a == "--suggestions-per-address") {
            // 0 turns a creation or suggestion limit off; a sign-in limit of 0 would lock everyone out.
            const int least = a.starts_with("--sign-ins") ? 1 : 0;
            // With "--sign-ins-per-name 0" `least` is 1 and the value is refused; with
            // "--creations-per-address 0" it is 0 and the value is stored.
            int count = 0;
            if (!value(text) || !parseNumber(text, count) || count < least || count > 1'000'000) {
                return failure(a + " needs a count from " + std::to_string(least) + " to 1000000");
            }
            // The four names share the checks above, and exactly one of these lines matches.
            if (a == "--sign-ins-per-name") line.signInsPerName = count;
            if (a == "--sign-ins-per-address") line.signInsPerAddress = count;
            if (a == "--creations-per-address") line.creationsPerAddress = count;
            if (a == "--suggestions-per-address") line.suggestionsPerAddress = count;
        } else if (a == "--suggestion-bytes") {
            std::int64_t bytes = 0;
            if (!value(text) || !parseNumber(text, bytes) || bytes < 0) {
                return failure("--suggestion-bytes needs a number of bytes");
            }
            line.suggestionBytes = bytes;
        } else if (a.starts_with("--")) {
            return failure("unknown option " + a);
        } else {
            // A single-dash argument other than "-h" also lands here, so "-x" is reported as an
            // unknown command and not as an unknown option.
            words.push_back(a);
        }
    }
    // Each test of the count stands before the reads of words[1], which keeps them inside the
    // vector; it also refuses surplus words, as in "check now".
    auto expect = [&](std::size_t count) { return words.size() == count; };
    // No words at all means serve, so options alone start the server. Testing for empty first is
    // what makes words[0] valid in this and all later branches.
    if (words.empty() || (words[0] == "serve" && expect(1))) {
        line.command = Command::serve;
    } else if (words[0] == "news" && expect(3) && words[1] == "set") {
        line.command = Command::newsSet;
        // Taken unchecked; runAdminCommand decides whether it can be announced as a version.
        line.argument = words[2];
    } else if (words[0] == "news" && expect(2) && words[1] == "clear") {
        line.command = Command::newsClear;
    } else if (words[0] == "news" && expect(2) && words[1] == "show") {
        line.command = Command::newsShow;
    } else if (words[0] == "suggestions" && expect(2) && words[1] == "list") {
        line.command = Command::suggestionsList;
    } else if (words[0] == "account" && expect(3) && words[1] == "delete") {
        line.command = Command::accountDelete;
        line.argument = words[2];
    } else if (words[0] == "account" && expect(3) && words[1] == "export") {
        line.command = Command::accountExport;
        line.argument = words[2];
    } else if (words[0] == "check" && expect(1)) {
        line.command = Command::check;
    } else {
        return failure("unknown command");
    }
    return ParseResult{line, {}};
}

}  // namespace server::admin
