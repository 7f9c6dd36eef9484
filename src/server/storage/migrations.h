#pragma once
// The versioned schema of the server's database.
//
// Each migration is a numbered list of statements per SQL dialect. A migration
// never changes once released: a later change of the schema is a new migration
// with the next number. At start-up each backend applies, in one transaction,
// the migrations above the version recorded in schema_migrations, and refuses to
// run on a database whose version is newer than the program knows.

#include <string_view>
#include <vector>

namespace server::storage {

enum class Dialect { sqlite, postgresql };

struct Migration {
    int version = 0;
    std::string_view summary;
    std::vector<std::string_view> sqlite;
    std::vector<std::string_view> postgresql;

    const std::vector<std::string_view>& statements(Dialect dialect) const {
        return dialect == Dialect::sqlite ? sqlite : postgresql;
    }
};

// Every migration, ascending by version (1, 2, ...).
const std::vector<Migration>& migrations();
int latestSchemaVersion();

}  // namespace server::storage
