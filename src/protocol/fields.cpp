// The tables behind fields.h. Every order here is the game's own, field for field.

#include "protocol/fields.h"

#include <algorithm>
#include <array>
#include <utility>

namespace protocol {
namespace {

// These are the 22 integer fields; the texts "name" and "ps" are left out. "transfered" is the one
// key here without a row in accountKeys.
constexpr std::array<std::string_view, 22> recordKeys = {
    "score",      "distance",   "jewel",      "challenge1", "challenge2",      "challenge3",
    "challenge4", "challenge5", "challenge6", "challenge7", "adventure1",      "adventure2",
    "adventure3", "adventure4", "character1", "character2", "character3",      "powerup1",
    "powerup2",   "slowDownCounter", "rhinoCounter", "transfered",
};

// The account keys follow no single pattern ("adventure1" is "world1online", "powerup1" is
// "extraMagnetonline"), so they are listed, not derived. The world and character keys must stay
// equal to the account keys in the world and runner tables.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> accountKeys = {{
    {"score", "Score1"},
    {"distance", "bestdistanceCounter1"},
    {"jewel", "jewelScore1"},
    {"challenge1", "challenge1online"},
    {"challenge2", "challenge2online"},
    {"challenge3", "challenge3online"},
    {"challenge4", "challenge4online"},
    {"challenge5", "challenge5online"},
    {"challenge6", "challenge6online"},
    {"challenge7", "challenge7online"},
    {"adventure1", "world1online"},
    {"adventure2", "world2online"},
    {"adventure3", "world3online"},
    {"adventure4", "world4online"},
    {"character1", "character1online"},
    {"character2", "character2online"},
    {"character3", "character3online"},
    {"powerup1", "extraMagnetonline"},
    {"powerup2", "extraSuperonline"},
    {"slowDownCounter", "slowDownCounteronline"},
    {"rhinoCounter", "rhinoCounteronline"},
}};

// Holds "name" and all 22 record keys. endOfRunOrder has the same 23 fields and differs only in
// where the challenges stand: here after the power-ups, there right after "transfered". A new
// record field belongs in both.
constexpr std::array<std::string_view, 23> signInAndUnlockOrder = {
    "name",       "distance",   "score",      "jewel",      "transfered", "adventure1",
    "adventure2", "adventure3", "adventure4", "character1", "character2", "character3",
    "powerup1",   "powerup2",   "challenge1", "challenge2", "challenge3", "challenge4",
    "challenge5", "challenge6", "challenge7", "slowDownCounter", "rhinoCounter",
};

constexpr std::array<std::string_view, 23> endOfRunOrder = {
    "name",       "distance",   "score",      "jewel",      "transfered", "challenge1",
    "challenge2", "challenge3", "challenge4", "challenge5", "challenge6", "challenge7",
    "adventure1", "adventure2", "adventure3", "adventure4", "character1", "character2",
    "character3", "powerup1",   "powerup2",   "slowDownCounter", "rhinoCounter",
};

// The three shop orders carry the same five fields. Here "jewel" follows "score"; in the other two
// it comes last.
constexpr std::array<std::string_view, 5> diamondsOrder = {"name", "score", "jewel", "rhinoCounter",
                                                           "slowDownCounter"};
constexpr std::array<std::string_view, 5> rhinoOrder = {"name", "score", "rhinoCounter", "slowDownCounter",
                                                        "jewel"};
constexpr std::array<std::string_view, 5> slowDownOrder = {"name", "score", "rhinoCounter", "slowDownCounter",
                                                           "jewel"};
// The fields of the shop orders without "name", which says whose record it is and is not a total.
constexpr std::array<std::string_view, 4> shopKeys = {"score", "jewel", "rhinoCounter", "slowDownCounter"};

// Creation uses its own names for two fields, "slow" and "rhino", which creationValues maps to the
// record's counters.
constexpr std::array<std::string_view, 16> creation = {
    "name",  "distance",   "country",    "ps",         "jewel",      "slow",       "rhino",      "score",
    "transfered", "challenge1", "challenge2", "challenge3", "challenge4", "challenge5", "challenge6",
    "challenge7",
};

// Ties a creation field to the record field it fills and the value it starts with.
struct CreationValue {
    std::string_view field;
    std::string_view recordKey;
    std::int32_t value;
};

// Has a row for each creation field except the texts "name", "country" and "ps". The adventure,
// character and power-up fields are not part of a creation, so they have no starting value here.
constexpr std::array<CreationValue, 13> creationValues = {{
    {"distance", "distance", 0},
    {"jewel", "jewel", 20},
    {"slow", "slowDownCounter", 3},
    {"rhino", "rhinoCounter", 3},
    {"score", "score", 0},
    {"transfered", "transfered", 0},
    {"challenge1", "challenge1", 11111},
    {"challenge2", "challenge2", 11111},
    {"challenge3", "challenge3", 11111},
    {"challenge4", "challenge4", 11111},
    {"challenge5", "challenge5", 11111},
    {"challenge6", "challenge6", 11111},
    {"challenge7", "challenge7", 11111},
}};

// The pointer leads into the constant table, so it stays valid; nullptr means a text field or an
// unknown name.
const CreationValue* findCreationValue(std::string_view creationField) {
    const auto* it = std::find_if(creationValues.begin(), creationValues.end(),
                                  [&](const CreationValue& v) { return v.field == creationField; });
    return it == creationValues.end() ? nullptr : it;
}

}  // namespace

// The spans returned here and below view constant tables that last as long as the program, so
// callers may keep them.
std::span<const std::string_view> recordIntegerKeys() { return recordKeys; }

// Compares whole names, case included. "transfered" has no row and so gives nullopt.
std::optional<std::string_view> accountKeyOf(std::string_view recordKey) {
    for (const auto& [field, key] : accountKeys) {
        if (field == recordKey) return key;
    }
    return std::nullopt;
}

std::span<const std::string_view> writeBackOrder(WriteBackOrder order) {
    switch (order) {
        case WriteBackOrder::signInAndUnlock: return signInAndUnlockOrder;
        case WriteBackOrder::endOfRun: return endOfRunOrder;
    }
    // Reached only with a value outside the enumeration, or with a new enumerator that has no case
    // yet.
    return signInAndUnlockOrder;
}

std::span<const std::string_view> shopWriteOrder(ShopItem item) {
    switch (item) {
        case ShopItem::diamonds: return diamondsOrder;
        case ShopItem::rhinoRides: return rhinoOrder;
        case ShopItem::slowDowns: return slowDownOrder;
    }
    // As in writeBackOrder, a value without a case gets the first order.
    return diamondsOrder;
}

std::span<const std::string_view> shopWriteKeys() { return shopKeys; }

std::span<const std::string_view> creationOrder() { return creation; }

// A starting value of 0 differs from no value: "score" gives 0, "ps" gives nullopt.
std::optional<std::int32_t> creationStartingValue(std::string_view creationField) {
    const CreationValue* v = findCreationValue(creationField);
    if (v == nullptr) return std::nullopt;
    return v->value;
}

// Takes the creation form's names only: "rhino" gives "rhinoCounter", but "rhinoCounter" itself
// gives nullopt.
std::optional<std::string_view> recordKeyOfCreationField(std::string_view creationField) {
    const CreationValue* v = findCreationValue(creationField);
    if (v == nullptr) return std::nullopt;
    return v->recordKey;
}

}  // namespace protocol
