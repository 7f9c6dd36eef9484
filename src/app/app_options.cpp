/*
 * Turns the command line and the environment into one ParsedOptions: the options plus an error or
 * a warning. parseOptions walks the arguments once, handing values to small parsers that accept a
 * whole text or nothing. The first bad argument sets the error and ends the walk. The environment,
 * passed in as a callable, is asked only afterwards and only for what no flag gave, so a flag
 * beats its variable.
 */
#include "app/app_options.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

// Accepts digits only: a sign, a space or an empty text gives nothing, and so does a number too
// large for 64 bits. Zero is valid, which is why the result is an optional.
std::optional<std::uint64_t> parseCount(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
    // comparison of end.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "1280x720"; each side between the smallest window the layout stays readable
// in and a size a software picture can still hold.
bool parseSize(std::string_view text, int& width, int& height) {
    constexpr std::uint64_t smallest = 160;
    constexpr std::uint64_t largest = 8192;
    // Splits at the first lower-case 'x'. In "1x2x3" the height is then "2x3", which parseCount
    // refuses.
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    const auto w = parseCount(text.substr(0, cross));
    const auto h = parseCount(text.substr(cross + 1));
    // Range and presence are checked before the outputs are touched, so a refused size leaves
    // width and height as they were. The upper limit also keeps both casts within int.
    if (!w || !h || *w < smallest || *h < smallest || *w > largest || *h > largest) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// "L,T,R,B": four whole numbers of pixels, none above the largest picture.
std::optional<std::array<int, 4>> parseSafeArea(std::string_view text) {
    std::array<int, 4> insets{};
    for (std::size_t i = 0; i < insets.size(); ++i) {
        const auto comma = text.find(',');
        // A comma must follow each of the first three numbers and none may follow the fourth.
        // "1,2,3" fails at the third number, where the comma is missing, and "1,2,3,4,5" at the
        // fourth, where there is one too many.
        if ((comma == std::string_view::npos) != (i + 1 == insets.size())) return std::nullopt;
        // For the last number comma is npos, and substr then takes the whole rest. An empty place,
        // as in "0,,0,0", fails in parseCount.
        const auto number = parseCount(text.substr(0, comma));
        if (!number || *number > 8192) return std::nullopt;
        insets[i] = static_cast<int>(*number);
        // Cuts off the number just read: "0,80,0,40" leaves "80,0,40" for the next round.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return insets;
}

// A language code as a phone reports it: two or three letters ("de", "fil").
std::optional<std::string> parseLanguage(std::string_view text) {
    // The limit refuses full locale names such as "de_DE"; only the bare code is taken.
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    std::string code;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            // Capitals are folded by ASCII arithmetic, independent of the locale, so "DE" and "de"
            // both give "de".
            code.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c >= 'a' && c <= 'z') {
            code.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    return code;
}

}  // namespace

// Tries XDG_DATA_HOME, then HOME, and treats an empty value like an unset one. With XDG_DATA_HOME
// as "/data" the result is "/data/runner". It only builds the path; no directory is created here.
std::filesystem::path defaultDataDir(Environment environment) {
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (const auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
        return std::filesystem::path(*xdg) / "runner";
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local/share/runner";
    }
    // With neither variable usable, the path is relative to the working directory.
    return std::filesystem::path("runner-data");
}

// The list must not include the program's name, since element 0 is already read as an option. When
// error is set, options holds whatever was read up to that point, so check error first. A flag
// given twice keeps its last value.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, Environment environment) {
    ParsedOptions parsed;
    AppOptions& o = parsed.options;
    // These flags record that an option was given, which its value cannot show: "--safe-area
    // 0,0,0,0" has to override RUNNER_SAFE_AREA although it asks for no insets.
    bool dataDirGiven = false;
    bool serverGiven = false;
    bool safeAreaGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. It takes whatever follows: in "--seed --bot" the value is "--bot", which then
        // fails as a number. arg still refers to the flag itself, so messages name the right
        // option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames" || arg == "--seed") {
            // Both flags share the parsing, and the flag's name picks the field once the number is
            // known to be good.
            const auto text = value();
            const auto number = text ? parseCount(*text) : std::nullopt;
            if (!number) {
                parsed.error = arg + " needs a whole number of zero or more";
                return parsed;
            }
            (arg == "--frames" ? o.frames : o.seed) = *number;
        } else if (arg == "--size") {
            const auto text = value();
            if (!text || !parseSize(*text, o.width, o.height)) {
                parsed.error = "--size needs WIDTHxHEIGHT, each from 160 to 8192 pixels";
                return parsed;
            }
        } else if (arg == "--safe-area") {
            const auto text = value();
            const auto insets = text ? parseSafeArea(*text) : std::nullopt;
            if (!insets) {
                parsed.error = "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in whole pixels (0 to 8192)";
                return parsed;
            }
            o.safeArea = *insets;
            safeAreaGiven = true;
        } else if (arg == "--lang") {
            const auto text = value();
            o.language = text ? parseLanguage(*text) : std::nullopt;
            if (!o.language) {
                parsed.error = "--lang needs a language code of two or three letters";
                return parsed;
            }
        } else if (arg == "--server") {
            const auto text = value();
            // The prefix has to be in lower case; the same test is applied to RUNNER_SERVER_URL
            // below.
            if (!text || !(text->starts_with("http://") || text->starts_with("https://"))) {
                parsed.error = "--server needs an http:// or https:// address";
                return parsed;
            }
            o.serverAddress = *text;
            serverGiven = true;
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--scene" || arg == "--screenshot") {
            const auto text = value();
            // An empty value is refused like a missing one, so none of these four options is ever
            // set to an empty text here.
            if (!text || text->empty()) {
                parsed.error = arg + " needs a value";
                return parsed;
            }
            if (arg == "--script") {
                o.script = *text;
            } else if (arg == "--data-dir") {
                o.dataDir = *text;
                dataDirGiven = true;
            } else if (arg == "--screenshot") {
                o.screenshot = *text;
            } else {
                // Only --scene is left at this point; another option added to the outer condition
                // needs its own branch above.
                o.scene = *text;
            }
        } else {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
    }
    // Checked after the loop so that the order of the two flags does not matter: "--script FILE
    // --headless" is as good as the reverse.
    if (o.script && !o.headless) {
        parsed.error = "--script drives the headless game: add --headless";
        return parsed;
    }
    // The variables for the directory are looked up only when --data-dir was not given.
    if (!dataDirGiven) o.dataDir = defaultDataDir(environment);
    if (!safeAreaGiven) {
        if (const std::optional<std::string> fromEnvironment = environment("RUNNER_SAFE_AREA")) {
            // A variable that is set but empty also fails to parse and ends in the warning.
            if (const auto insets = parseSafeArea(*fromEnvironment)) {
                o.safeArea = *insets;
            } else {
                // A broken variable must not stop the game; it runs without insets.
                parsed.warning = "RUNNER_SAFE_AREA \"" + *fromEnvironment +
                                 "\" ignored: it needs LEFT,TOP,RIGHT,BOTTOM in whole pixels";
            }
        }
    }
    if (!serverGiven) {
        const std::optional<std::string> fromEnvironment = environment("RUNNER_SERVER_URL");
        // A value without one of the two prefixes is passed over without a warning, and
        // serverAddress keeps its default.
        if (fromEnvironment && (fromEnvironment->starts_with("http://") || fromEnvironment->starts_with("https://")))
            o.serverAddress = *fromEnvironment;
    }
    return parsed;
}

// The literals join into one string. The text repeats option names and defaults by hand, such as
// the data directories from defaultDataDir, so a change to the parsing has to be made here too.
std::string usage() {
    return "usage: runner [--headless] [--frames N] [--script FILE|-] [--data-dir DIR] [--seed N] [--scene NAME]\n"
           "              [--screenshot FILE.png] [--size WxH] [--lang CODE] [--server URL] [--bot]\n"
           "              [--safe-area L,T,R,B]\n"
           "  --headless      no window and no sound device; frames of a fixed 1/60 s\n"
           "  --frames N      quit after N frames (with --script: run N frames before the first command)\n"
           "  --script FILE   console commands, one per line, each answered by one JSON line\n"
           "                  on standard output; '-' reads standard input\n"
           "  --data-dir DIR  where the progress store and the debug log live\n"
           "                  (default $XDG_DATA_HOME/runner or ~/.local/share/runner)\n"
           "  --seed N        seed of the random numbers, so runs repeat\n"
           "  --scene NAME    the first scene (default \"main\")\n"
           "  --screenshot F  when the run ends, its last frame as a PNG (headless: no display needed)\n"
           "  --size WxH      pixels of the window when it opens, or of the headless picture (default 1280x720)\n"
           "  --lang CODE     the device language (\"de\"), instead of the locale's\n"
           "  --server URL    the game server (default $RUNNER_SERVER_URL or http://127.0.0.1:8765)\n"
           "  --bot           an autopilot plays the runs (it looks ahead and taps to jump; after a death it\n"
           "                  restarts); at the end the distances it reached are printed\n"
           "  --safe-area L,T,R,B  pixels at each edge that controls keep clear of (a notch, rounded\n"
           "                  corners; default $RUNNER_SAFE_AREA or none)\n";
}

}  // namespace app
