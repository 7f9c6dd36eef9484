#pragma once
// Passwords are kept only as argon2id hashes in libsodium's crypto_pwhash_str
// text, at libsodium's interactive limits: 64 MiB and two passes for each hash.
// At most `concurrency` hashes run at once, so a burst of sign-ins cannot take
// more memory than that many hashes need; each hashing thread keeps its 64 MiB
// from one hash to the next (see password_hasher.cpp for why).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <semaphore>
#include <string>
#include <string_view>

namespace server::auth {

enum class HashCost {
    interactive,  // what the server runs with
    minimum,      // libsodium's least cost: for test suites that create many accounts
};

class PasswordHasher {
public:
    // `concurrency` 0 means one hash per hardware thread.
    explicit PasswordHasher(HashCost cost = HashCost::interactive, unsigned concurrency = 0);
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // The crypto_pwhash_str text of the password. Throws std::runtime_error when
    // the memory for the hash cannot be had.
    std::string hash(std::string_view password);
    bool verify(std::string_view storedHash, std::string_view password);
    // Verifies against a hash made at start-up, so that a name without an
    // account costs the same time as a wrong password. Always false.
    bool verifyAgainstDummy(std::string_view password);

    unsigned concurrency() const { return concurrency_; }
    // How many hashes and verifications have run (the dummy's included).
    std::uint64_t workDone() const { return workDone_.load(); }

private:
    unsigned long long opsLimit_ = 0;
    std::size_t memLimit_ = 0;
    unsigned concurrency_ = 1;
    std::counting_semaphore<1024> slots_;
    std::string dummyHash_;
    std::atomic<std::uint64_t> workDone_{0};
};

}  // namespace server::auth
