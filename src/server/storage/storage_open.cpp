// Storage::open: the backend named by the database address.

#include <string>

#include "server/storage/pg_storage.h"
#include "server/storage/sqlite_storage.h"
#include "server/storage/storage.h"

namespace server::storage {

std::unique_ptr<Storage> Storage::open(std::string_view address, const Options& options) {
    constexpr std::string_view sqlitePrefix = "sqlite:";
    if (address.starts_with(sqlitePrefix)) {
        const std::string_view path = address.substr(sqlitePrefix.size());
        if (path.empty()) {
            throw Error("the database address \"sqlite:\" names no file");
        }
        return openSqliteStorage(std::filesystem::path(std::string(path)), options);
    }
    if (address.starts_with("postgresql://") || address.starts_with("postgres://")) {
        return openPostgresStorage(std::string(address), options);
    }
    // The address is not repeated: a mistyped PostgreSQL address may hold a password.
    throw Error("unknown kind of database address: expected sqlite:PATH or postgresql://...");
}

}  // namespace server::storage
