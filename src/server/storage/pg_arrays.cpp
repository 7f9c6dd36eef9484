// PostgreSQL array literals (see pg_arrays.h).

#include "server/storage/pg_arrays.h"

namespace server::storage {

// Builds the inside of an array literal one element at a time: the adders call separate() first,
// which writes a comma before all but the first element.
void PgArray::separate() {
    if (!first_) {
        body_ += ',';
    }
    first_ = false;
}

void PgArray::add(std::int64_t value) {
    separate();
    body_ += std::to_string(value);
}

void PgArray::add(std::string_view text) {
    separate();
    body_ += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            body_ += '\\';
        }
        body_ += c;
    }
    body_ += '"';
}

void PgArray::addNull() {
    separate();
    body_ += "NULL";
}

}  // namespace server::storage
