#pragma once
// SQL fragments built from the record's field list, shared by both backends.
// Only the program's own column names go into these texts; values are always
// bound parameters.

#include <string>

#include "server/storage/migrations.h"

namespace server::storage {

// The parameter marker number `n` (from 1): "?n" for SQLite, "$n" for PostgreSQL.
std::string parameter(Dialect dialect, int n);
// "score", "distance", ... "transfered": every record column, quoted, in Field order.
std::string recordColumns();
// "score" = COALESCE(?first, "score"), ...: a write that keeps a column whose
// parameter is NULL. Parameters first .. first + fieldCount - 1 in Field order.
std::string recordAssignments(Dialect dialect, int first);
// Markers first .. first + count - 1, comma-separated.
std::string parameterList(Dialect dialect, int first, int count);

}  // namespace server::storage
