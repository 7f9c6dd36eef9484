#include "platform/core/log.h"
#include "platform/store/prefs_file.h"

#include <ctime>
#include <string>
#include <system_error>

namespace platform::store {
namespace {

std::string nowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

}  // namespace

std::filesystem::path moveAside(const std::filesystem::path& file) {
    const std::string stamp = ".corrupt-" + nowStamp();
    std::error_code ec;
    std::filesystem::path target = withSuffix(file, stamp);
    for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(withSuffix(target, "-wal"), ec);
         ++n) {
        target = withSuffix(file, stamp + "-" + std::to_string(n));
    }

    // A journal left beside a bad file belongs to it: replayed into a fresh store
    // it would bring the old pages back. The journals move first, under the
    // names SQLite looks for next to the new name, so the set can still be
    // examined; the file itself moves last. Nothing is ever deleted: if a rename
    // fails the caller keeps the store in memory rather than start over here.
    for (const std::string_view journal : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = withSuffix(file, journal);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(target, journal), ec);
        if (ec) {
            log::error("store: cannot move " + from.string() + " aside: " + ec.message());
            return {};
        }
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        log::error("store: cannot move " + file.string() + " aside: " + ec.message());
        return {};
    }
    return target;
}

}  // namespace platform::store
