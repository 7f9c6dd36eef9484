/*
 * Turns a quantity, or a family and a number, into the name of a stored key, and reads and writes
 * through that name. The tables hold the guest and account names side by side: keyOf finds the row
 * and pick the column. The live functions ask liveNamespace first, so the choice is made anew at
 * each call. A number outside its family yields an empty name, which the family forms of readLive
 * and writeLive stop before it reaches the store.
 */
#include "progress/namespaced_keys.h"

#include "platform/core/log.h"
#include "progress/keys.h"
#include "progress/runner_table.h"
#include "progress/world_table.h"

#include <array>
#include <limits>
#include <span>
#include <string>

namespace progress {
namespace {

// The views own no text. The tables are constexpr, so what they point at has static storage and a
// returned key stays valid for the whole program.
struct KeyPair {
    std::string_view guest;
    std::string_view account;
};

// The rows must keep the order of the enum Quantity, because keyOf uses the enumerator's value as
// the index: rhinoRides is 4 and finds "rhinoCounter". A quantity inserted in the enum needs its
// row at the same place.
constexpr std::array<KeyPair, 9> quantityKeys = {{
    {"Score", "Score1"},
    {"jewelScore", "jewelScore1"},
    {"bestdistanceCounter", "bestdistanceCounter1"},
    {"distanceCounter", "distanceCounter1"},
    {"rhinoCounter", "rhinoCounteronline"},
    {"slowDownCounter", "slowDownCounteronline"},
    {"extraMagnet", "extraMagnetonline"},
    {"extraSuper", "extraSuperonline"},
    {"firstTimeEver", "firstTimeEver1"},
}};

// Worlds 1..4 and characters 1..3: the unlock keys of the world and runner
// tables (the forest and the squirrel are always open and have none).
template <std::size_t N, typename Entry>
constexpr std::array<KeyPair, N - 1> unlockKeysOf(const std::array<Entry, N>& table) {
    // Entry 0 has no key, so each entry moves down by one: world 3 lands at index 2, where keyOf
    // looks for N = 3.
    std::array<KeyPair, N - 1> keys{};
    for (std::size_t i = 1; i < N; ++i) keys[i - 1] = {table[i].unlock.guest, table[i].unlock.account};
    return keys;
}

constexpr auto worldKeys = unlockKeysOf(worlds);
constexpr auto characterKeys = unlockKeysOf(runners);

constexpr std::array<KeyPair, 7> challengeCodeKeys = {{
    {"challenge1offline", "challenge1online"},
    {"challenge2offline", "challenge2online"},
    {"challenge3offline", "challenge3online"},
    {"challenge4offline", "challenge4online"},
    {"challenge5offline", "challenge5online"},
    {"challenge6offline", "challenge6online"},
    {"challenge7offline", "challenge7online"},
}};

// These account names are the code names above plus "Single"; mixing up the two would write a 0 or
// 1 over a five-digit code.
constexpr std::array<KeyPair, 7> challengeDoneKeys = {{
    {"challenge1", "challenge1onlineSingle"},
    {"challenge2", "challenge2onlineSingle"},
    {"challenge3", "challenge3onlineSingle"},
    {"challenge4", "challenge4onlineSingle"},
    {"challenge5", "challenge5onlineSingle"},
    {"challenge6", "challenge6onlineSingle"},
    {"challenge7", "challenge7onlineSingle"},
}};

constexpr std::array<KeyPair, 7> challengeFreshKeys = {{
    {"fromChallenge1", "fromChallenge1online"},
    {"fromChallenge2", "fromChallenge2online"},
    {"fromChallenge3", "fromChallenge3online"},
    {"fromChallenge4", "fromChallenge4online"},
    {"fromChallenge5", "fromChallenge5online"},
    {"fromChallenge6", "fromChallenge6online"},
    {"fromChallenge7", "fromChallenge7online"},
}};

std::span<const KeyPair> familyKeys(Family family) {
    switch (family) {
        case Family::worldUnlocked: return worldKeys;
        case Family::characterUnlocked: return characterKeys;
        case Family::challengeCode: return challengeCodeKeys;
        case Family::challengeDone: return challengeDoneKeys;
        case Family::challengeFresh: return challengeFreshKeys;
    }
    // Reached only by a value that is none of the enumerators; the empty span gives it size 0, so
    // no number has a key.
    return {};
}

std::string_view pick(const KeyPair& pair, Namespace ns) { return ns == Namespace::guest ? pair.guest : pair.account; }

}  // namespace

Namespace liveNamespace(const platform::PrefsStore& store) {
    return store.getInt(key::asGuest) != 0 ? Namespace::guest : Namespace::account;
}

int familySize(Family family) { return static_cast<int>(familyKeys(family).size()); }

std::string_view keyOf(Quantity quantity, Namespace ns) {
    const auto index = static_cast<std::size_t>(quantity);
    return index < quantityKeys.size() ? pick(quantityKeys[index], ns) : std::string_view{};
}

std::string_view keyOf(Family family, int n, Namespace ns) {
    const std::span<const KeyPair> keys = familyKeys(family);
    // The size is compared as int, so a negative n is refused and not converted to a huge unsigned
    // index.
    if (n < 1 || n > static_cast<int>(keys.size())) return {};
    return pick(keys[static_cast<std::size_t>(n - 1)], ns);
}

std::string_view liveKey(const platform::PrefsStore& store, Quantity quantity) {
    return keyOf(quantity, liveNamespace(store));
}

std::string_view liveKey(const platform::PrefsStore& store, Family family, int n) {
    return keyOf(family, n, liveNamespace(store));
}

int readLive(const platform::PrefsStore& store, Quantity quantity) { return store.getInt(liveKey(store, quantity)); }

void writeLive(platform::PrefsStore& store, Quantity quantity, int value) {
    store.setInt(liveKey(store, quantity), value);
}

int addLive(platform::PrefsStore& store, Quantity quantity, int delta) {
    // The name is looked up once, so the read and the write below use the same namespace.
    const std::string_view name = liveKey(store, quantity);
    // Added in long long because an int overflow is undefined: 2147483647 + 1 becomes 2147483648
    // here and is stored as 2147483647.
    const long long sum = static_cast<long long>(store.getInt(name)) + delta;
    const int clamped = sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                        : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                : static_cast<int>(sum);
    store.setInt(name, clamped);
    return clamped;
}

int readLive(const platform::PrefsStore& store, Family family, int n) {
    const std::string_view name = liveKey(store, family, n);
    return name.empty() ? 0 : store.getInt(name);
}

void writeLive(platform::PrefsStore& store, Family family, int n, int value) {
    const std::string_view name = liveKey(store, family, n);
    if (name.empty()) {
        // A read with a bad number quietly gives 0, but here a value is dropped, and this warning
        // is its only trace.
        platform::log::warning("progress: no key number " + std::to_string(n) + " in this family; write ignored");
        return;
    }
    store.setInt(name, value);
}

}  // namespace progress
