// SQL fragments built from the record's field list (see record_sql.h).

#include "server/storage/record_sql.h"

#include "server/storage/storage.h"

namespace server::storage {
namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "x" + std::string.
std::string quoted(Field field) {
    std::string out(1, '"');
    out += fieldName(field);
    out += '"';
    return out;
}

}  // namespace

// Only the marker's first character differs between the dialects: number 3 gives "?3" for SQLite
// and "$3" otherwise.
std::string parameter(Dialect dialect, int n) {
    std::string out(1, dialect == Dialect::sqlite ? '?' : '$');
    out += std::to_string(n);
    return out;
}

std::string recordColumns() {
    std::string out;
    for (Field field : allFields()) {
        if (!out.empty()) {
            out += ", ";
        }
        out += quoted(field);
    }
    return out;
}

// Each field uses up one number whether or not it will be written, so callers bind a value or NULL
// for all of them. With first = 1 on SQLite the text starts "score" = COALESCE(?1, "score"),
// "distance" = COALESCE(?2, "distance").
std::string recordAssignments(Dialect dialect, int first) {
    std::string out;
    int n = first;
    for (Field field : allFields()) {
        if (!out.empty()) {
            out += ", ";
        }
        out += quoted(field) + " = COALESCE(" + parameter(dialect, n++) + ", " + quoted(field) + ")";
    }
    return out;
}

// First 4 and count 3 give "?4, ?5, ?6" on SQLite; a count of 0 gives an empty text.
std::string parameterList(Dialect dialect, int first, int count) {
    std::string out;
    for (int n = first; n < first + count; ++n) {
        if (!out.empty()) {
            out += ", ";
        }
        out += parameter(dialect, n);
    }
    return out;
}

}  // namespace server::storage
