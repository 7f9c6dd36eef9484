// pattern_checker: proves every tile pattern of a world crossable at every
// speed band it can meet, by simulated play (src/world/levels/pattern_checker.h).
//
//   pattern_checker [--assets DIR] [--world forest] [--pattern NAME] [--band METRES]
//                   [--slow | --normal] [--budget RUNS] [--taps]
//
// Prints one line per pattern and band, and the failures with their pattern
// and band; exits 1 when any pattern cannot be crossed, 2 when the files do not load.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "level_check/pattern_checker.h"

namespace {

// The filters pattern, band and slow stay empty unless their option is given, and an empty filter
// lets everything through. With no options at all, the run covers each distinct pattern of the
// forest world at each speed band.
struct Options {
    std::filesystem::path assets;
    std::string world = "forest";
    std::optional<std::string> pattern;
    std::optional<int> band;
    // Three states: empty takes both kinds of band, true only those with slowDown set, false only
    // those without.
    std::optional<bool> slow;
    int budget = 120;
    bool showTaps = false;
};

int usage() {
    std::cerr << "usage: pattern_checker [--assets DIR] [--world NAME] [--pattern NAME] [--band METRES]\n"
                 "                       [--slow | --normal] [--budget RUNS] [--taps]\n";
    return 2;
}

// Accepts text only when stoi consumes all of it and the result is not negative: "120" gives 120,
// while "12m" stops after 2 of 3 characters and gives nullopt. Text without digits and values too
// large for an int make stoi throw, which ends in nullopt too.
std::optional<int> number(const std::string& text) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used == text.size() && n >= 0) return n;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Set before the arguments are read, so that --assets replaces it.
    options.assets = platform::Resources::locateAssets(argv[0]);
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it again as an option. As the last argument has no successor, it yields nullopt
        // there and leaves i alone.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--assets") {
            auto v = value();
            if (!v) return usage();
            options.assets = *v;
        } else if (a == "--world") {
            auto v = value();
            if (!v) return usage();
            options.world = *v;
        } else if (a == "--pattern") {
            auto v = value();
            if (!v) return usage();
            options.pattern = *v;
        } else if (a == "--band") {
            auto v = value();
            if (!v || !number(*v)) return usage();
            options.band = *number(*v);
        } else if (a == "--budget") {
            auto v = value();
            // Zero passes number() but is refused here, so the budget is at least 1; --band does
            // accept 0.
            if (!v || !number(*v) || *number(*v) < 1) return usage();
            options.budget = *number(*v);
        } else if (a == "--slow") {
            // --slow and --normal write the same field, so the later one on the command line wins.
            options.slow = true;
        } else if (a == "--normal") {
            options.slow = false;
        } else if (a == "--taps") {
            options.showTaps = true;
        } else {
            return usage();
        }
    }

    // The game's own log lines (scene loads, sounds) are not this tool's output.
    platform::log::setMinimumLevel(platform::log::Level::error);
    game::level_check::LevelRig rig({.assets = options.assets, .world = options.world});
    if (!rig.ok()) {
        std::cerr << "pattern_checker: " << rig.error().text() << "\n";
        return 2;
    }
    game::level_check::PatternChecker checker(rig);
    int checked = 0;
    std::vector<std::string> failures;
    for (const game::levels::LoadedPattern* pattern : rig.levels().distinctPatterns()) {
        if (options.pattern && pattern->name != *options.pattern) continue;
        for (const game::level_check::SpeedBand& band : game::level_check::speedBands()) {
            // The distance must match exactly; a value between two bands selects neither.
            if (options.band && band.distance != *options.band) continue;
            // The first test asks whether a filter was given, not whether it is true: with
            // --normal the optional holds false and still filters.
            if (options.slow && band.slowDown != *options.slow) continue;
            const game::level_check::CrossingVerdict verdict = checker.check(*pattern, band, options.budget);
            // The filters come first, so skipped pairs cost no simulation and do not count as
            // checked.
            ++checked;
            std::cout << (verdict.crossed ? "ok    " : "FAIL  ") << pattern->name << " at " << band.name();
            if (verdict.crossed) {
                std::cout << ": " << verdict.by << ", " << verdict.taps.size() << " taps, " << verdict.runs << " runs";
                if (options.showTaps) {
                    std::cout << " [";
                    for (std::size_t k = 0; k < verdict.taps.size(); ++k) std::cout << (k ? " " : "") << verdict.taps[k];
                    std::cout << "]";
                }
            } else {
                std::cout << ": no taps found in " << verdict.runs << " runs; the longest " << verdict.failure;
                failures.push_back(pattern->name + " at " + band.name() + ": " + verdict.failure);
            }
            // Flushed per crossing, so each verdict shows as soon as its simulation ends.
            std::cout << "\n" << std::flush;
        }
    }
    // Without this test a misspelt pattern name would leave the failure list empty and exit 0, as
    // if everything had been crossed.
    if (checked == 0) {
        std::cerr << "pattern_checker: nothing matched the pattern and band asked for\n";
        return 2;
    }
    std::cout << checked << " crossings checked, " << failures.size() << " failed\n";
    for (const std::string& f : failures) std::cout << "cannot cross: " << f << "\n";
    return failures.empty() ? 0 : 1;
}
