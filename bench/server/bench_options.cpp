// Command line of bench_server (see bench_options.h).

#include "bench_options.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

// Turns the command line into an Options, starting from the header's defaults and overwriting a
// field for each argument it recognises, and supplies the password hash that the seeded accounts
// share. Parsing stops at the first argument it cannot read, prints the usage to stderr and
// returns nullopt, which main turns into exit status 2. Hashing reports its failures by exception
// instead.
void usage() {
    std::fprintf(stderr,
                 "usage: bench_server [--accounts N] [--backend sqlite|postgresql|both] [--seconds S]\n"
                 "                    [--connections C] [--wrk-threads T] [--storage-only] [--reuse] [--scale]\n");
}

// Accepts the text only if strtoul consumes all of it: "64" gives 64, while "", "8s" and "0" give
// nullopt. Zero is refused because signInSeeded, for one, divides by a number derived from the
// account count.
std::optional<unsigned long> number(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value == 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value option in last place fails its branch's test and ends at the usage, so argv[++i]
        // stays within argc.
        const bool hasValue = i + 1 < argc;
        if (arg == "--storage-only") {
            options.storageOnly = true;
        } else if (arg == "--reuse") {
            options.reuse = true;
        } else if (arg == "--scale") {
            options.scale = true;
        } else if (arg == "--backend" && hasValue) {
            const std::string which = argv[++i];
            if (which == "both") {
                // The list is replaced, not extended, so the last --backend wins.
                options.backends = {"sqlite", "postgresql"};
            } else if (which == "sqlite" || which == "postgresql") {
                options.backends = {which};
            } else {
                usage();
                return std::nullopt;
            }
        } else if ((arg == "--accounts" || arg == "--seconds" || arg == "--connections" || arg == "--wrk-threads") &&
                   hasValue) {
            const std::optional<unsigned long> value = number(argv[++i]);
            if (!value) {
                usage();
                return std::nullopt;
            }
            if (arg == "--accounts") {
                options.accounts = *value;
            } else if (arg == "--seconds") {
                options.seconds = static_cast<unsigned>(*value);
            } else if (arg == "--connections") {
                options.connections = static_cast<unsigned>(*value);
            } else {
                options.wrkThreads = static_cast<unsigned>(*value);
            }
        } else {
            usage();
            return std::nullopt;
        }
    }
    return options;
}

std::string benchPasswordHash() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium did not initialise");
    }
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, benchPassword, std::strlen(benchPassword), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory hashing the benchmark password");
    }
    // The string carries its own salt and cost settings, so verifying needs nothing else, and two
    // calls give different strings.
    return hash;
}

}  // namespace bench
