// language_check: builds every screen of the game headless in each language
// and lists what a player of that language would see go wrong
// (tools/language_check/lib/language_check.h).
//
//   language_check [--assets DIR] [--lang CODE]... [--quiet]
//
// One line per finding: language, kind, where, object, identifier, text and
// the measurement. Exits 0 when nothing is found, 1 with the list, 2 on a
// wrong command line.

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "language_check.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace {

int usage() {
    std::cerr << "usage: language_check [--assets DIR] [--lang CODE]... [--quiet]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    language_check::Options options;
    options.assets = platform::Resources::locateAssets(argv[0]);
    bool quiet = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) {
            options.assets = args[++i];
        } else if (args[i] == "--lang" && i + 1 < args.size()) {
            options.languages.push_back(args[++i]);
        } else if (args[i] == "--quiet") {
            quiet = true;
        } else {
            return usage();
        }
    }
    // The engine's own chatter (scene loads, the missing-glyph warnings the
    // findings repeat) stays out of the list.
    platform::log::setMinimumLevel(platform::log::Level::error);

    const auto start = std::chrono::steady_clock::now();
    const language_check::Report report = language_check::check(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const language_check::Finding& finding : report.findings) std::cout << describe(finding) << '\n';
    if (!quiet || !report.findings.empty()) {
        std::cout << "language_check: " << report.languages << " languages, " << report.scenes << " scenes and "
                  << report.ownScreenFiles << " screen files of their own, " << report.texts
                  << " translated texts measured in " << static_cast<int>(seconds * 1000.0) << " ms: "
                  << (report.findings.empty() ? "nothing found" : std::to_string(report.findings.size()) + " found")
                  << '\n';
    }
    return report.findings.empty() ? 0 : 1;
}
