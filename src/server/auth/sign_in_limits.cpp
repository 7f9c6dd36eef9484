#include "server/auth/sign_in_limits.h"

namespace server::auth {

std::string nameLimitKey(std::string_view name) { return "name:" + std::string(name); }
std::string addressLimitKey(std::string_view address) { return "addr:" + std::string(address); }

SignInLimits::SignInLimits(storage::Storage& storage, SignInLimitSettings settings)
    : storage_(storage), settings_(settings) {}

bool SignInLimits::refused(std::string_view name, std::string_view address, std::int64_t now) {
    return storage_.failedSignIns(nameLimitKey(name), now) >= settings_.perName ||
           storage_.failedSignIns(addressLimitKey(address), now) >= settings_.perAddress;
}

void SignInLimits::noteFailure(std::string_view name, std::string_view address, std::int64_t now) {
    storage_.noteFailedSignIn(nameLimitKey(name), now, settings_.windowSeconds);
    storage_.noteFailedSignIn(addressLimitKey(address), now, settings_.windowSeconds);
}

void SignInLimits::noteSuccess(std::string_view name) { storage_.clearFailedSignIns(nameLimitKey(name)); }

}  // namespace server::auth
