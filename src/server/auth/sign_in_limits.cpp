/*
 * Turns a name and an address into two storage keys and lets storage do the counting under them. A
 * caller can ask usedUp first; begin then takes the slots, and succeeded gives them back. No count
 * is held in this class itself.
 */
#include "server/auth/sign_in_limits.h"

namespace server::auth {

std::string nameLimitKey(std::string_view name) { return "name:" + std::string(name); }
std::string addressLimitKey(std::string_view address) { return "addr:" + std::string(address); }

SignInLimits::SignInLimits(storage::Storage& storage, SignInLimitSettings settings)
    : storage_(storage), settings_(settings) {}

bool SignInLimits::usedUp(std::string_view name, std::string_view address, std::int64_t now) {
    return storage_.failedSignIns(nameLimitKey(name), now) >= settings_.perName ||
           storage_.failedSignIns(addressLimitKey(address), now) >= settings_.perAddress;
}

bool SignInLimits::begin(std::string_view name, std::string_view address, std::int64_t now) {
    const storage::AttemptLimit limits[] = {
        {nameLimitKey(name), settings_.perName, settings_.windowSeconds},
        {addressLimitKey(address), settings_.perAddress, settings_.windowSeconds},
    };
    return storage_.takeAttempts(limits, now);
}

// Call this only after begin returned true, since it returns a slot that begin took.
void SignInLimits::succeeded(std::string_view name, std::string_view address, std::int64_t now) {
    storage_.clearFailedSignIns(nameLimitKey(name));
    storage_.returnAttempt(addressLimitKey(address), now);
}

}  // namespace server::auth
