#pragma once
// Limits on sign-in attempts, counted in the database so that every server
// process behind a load balancer sees the same attempts: per account name (a
// guessing attack on one player) and per client address (one client guessing
// many names). A sign-in takes its slot in both counts before any hashing, in
// one atomic step, so however many attempts arrive at once, no more than the
// limit are ever hashed in a window; past it a sign-in is refused (429) at once.
// A right password gives its slots back (the address's) or clears the count
// (the name's), so what stays counted is failures and attempts under way.
//
// The same counts limit other costly or storing requests per address:
// account creation and suggestions (see ServiceConfig).

#include <cstdint>
#include <string>
#include <string_view>

#include "server/storage/storage.h"

namespace server::auth {

struct SignInLimitSettings {
    int perName = 10;
    int perAddress = 100;
    std::int64_t windowSeconds = 15 * 60;
};

class SignInLimits {
public:
    SignInLimits(storage::Storage& storage, SignInLimitSettings settings);

    // True when the name's or the address's count is already used up: a cheap
    // read, so that a flood of refused guesses is answered at once and never
    // waits in the hashing queue. Only begin() decides who may hash.
    bool usedUp(std::string_view name, std::string_view address, std::int64_t now);
    // Takes a slot in the name's and the address's counts, both or neither.
    // False: one of them is used up for this window (refuse the sign-in).
    bool begin(std::string_view name, std::string_view address, std::int64_t now);
    // The password was right: the name's count starts over, and the address gets
    // its slot back. The address's failures stay: one account of one's own must
    // not reset the guessing budget for the others.
    void succeeded(std::string_view name, std::string_view address, std::int64_t now);
    // A wrong password keeps both slots taken: nothing to do.

    const SignInLimitSettings& settings() const { return settings_; }

private:
    storage::Storage& storage_;
    SignInLimitSettings settings_;
};

std::string nameLimitKey(std::string_view name);
std::string addressLimitKey(std::string_view address);

}  // namespace server::auth
