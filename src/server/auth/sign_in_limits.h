#pragma once
// Limits on failed sign-ins, counted in the database so that every server
// process behind a load balancer sees the same attempts: per account name (a
// guessing attack on one player) and per client address (one client guessing
// many names). Past a limit a sign-in is refused (429) before any hashing.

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

    // True when the name or the address has used up its failures of the window.
    bool refused(std::string_view name, std::string_view address, std::int64_t now);
    void noteFailure(std::string_view name, std::string_view address, std::int64_t now);
    // A right password clears the name's count. The address's count stays: one
    // account of one's own must not reset the guessing budget for the others.
    void noteSuccess(std::string_view name);

    const SignInLimitSettings& settings() const { return settings_; }

private:
    storage::Storage& storage_;
    SignInLimitSettings settings_;
};

std::string nameLimitKey(std::string_view name);
std::string addressLimitKey(std::string_view address);

}  // namespace server::auth
