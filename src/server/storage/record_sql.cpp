// SQL fragments built from the record's field list (see record_sql.h).

#include "server/storage/record_sql.h"

#include "server/storage/storage.h"

namespace server::storage {
namespace {

std::string quoted(Field field) {
    return "\"" + std::string(fieldName(field)) + "\"";
}

}  // namespace

std::string parameter(Dialect dialect, int n) {
    return (dialect == Dialect::sqlite ? "?" : "$") + std::to_string(n);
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
