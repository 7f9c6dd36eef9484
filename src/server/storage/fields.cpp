// The names of the record's integer fields, as the columns and the wire carry them.

#include "server/storage/storage.h"

namespace server::storage {
namespace {

// Converts between Field values and their names by position: a Field's number is its index in this
// table, so the order here must follow the enum. A missing name would still compile and leave an
// empty one at the end.
constexpr std::array<std::string_view, fieldCount> names = {
    "score",      "distance",   "jewel",      "challenge1", "challenge2",      "challenge3",
    "challenge4", "challenge5", "challenge6", "challenge7", "adventure1",      "adventure2",
    "adventure3", "adventure4", "character1", "character2", "character3",      "powerup1",
    "powerup2",   "slowDownCounter", "rhinoCounter", "transfered",
};

constexpr std::array<Field, fieldCount> makeAllFields() {
    std::array<Field, fieldCount> fields{};
    // The casts need the Field values to run from 0 without gaps.
    for (std::size_t i = 0; i < fieldCount; ++i) {
        fields[i] = static_cast<Field>(i);
    }
    return fields;
}

constexpr std::array<Field, fieldCount> everyField = makeAllFields();

static_assert(static_cast<std::size_t>(Field::transfered) + 1 == fieldCount,
              "fieldCount must follow the last Field");

}  // namespace

std::string_view fieldName(Field field) {
    return names[static_cast<std::size_t>(field)];
}

std::optional<Field> fieldByName(std::string_view name) {
    // The match is exact, case included, so "Score" finds nothing and gives nullopt.
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (names[i] == name) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

const std::array<Field, fieldCount>& allFields() {
    return everyField;
}

}  // namespace server::storage
