#include "server/auth/password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace server::auth {
namespace {

unsigned chooseConcurrency(unsigned requested) {
    const unsigned wanted = requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(wanted, 1u, 1024u);
}

// Holds one of the hashing slots for its lifetime.
class Slot {
public:
    explicit Slot(std::counting_semaphore<1024>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<1024>& slots_;
};

}  // namespace

PasswordHasher::PasswordHasher(HashCost cost, unsigned concurrency)
    : concurrency_(chooseConcurrency(concurrency)), slots_(static_cast<std::ptrdiff_t>(concurrency_)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (cost == HashCost::interactive) {
        opsLimit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        memLimit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    } else {
        opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
        memLimit_ = crypto_pwhash_MEMLIMIT_MIN;
    }
    // Any password will do: nobody knows it, and it is only ever compared against.
    unsigned char secret[32] = {};
    randombytes_buf(secret, sizeof secret);
    char hexSecret[sizeof secret * 2 + 1] = {};
    sodium_bin2hex(hexSecret, sizeof hexSecret, secret, sizeof secret);
    dummyHash_ = hash(hexSecret);
    sodium_memzero(hexSecret, sizeof hexSecret);
    workDone_.store(0);
}

std::string PasswordHasher::hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES] = {};
    {
        const Slot slot(slots_);
        workDone_.fetch_add(1);
        if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                                  crypto_pwhash_ALG_ARGON2ID13) != 0) {
            throw std::runtime_error("password hashing ran out of memory");
        }
    }
    return out;
}

bool PasswordHasher::verify(std::string_view storedHash, std::string_view password) {
    // crypto_pwhash_str_verify wants a NUL-terminated hash of bounded length.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    char terminated[crypto_pwhash_STRBYTES] = {};
    std::copy(storedHash.begin(), storedHash.end(), terminated);
    const Slot slot(slots_);
    workDone_.fetch_add(1);
    return crypto_pwhash_str_verify(terminated, password.data(), password.size()) == 0;
}

bool PasswordHasher::verifyAgainstDummy(std::string_view password) {
    verify(dummyHash_, password);
    return false;
}

}  // namespace server::auth
