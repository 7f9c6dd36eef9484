// argon2id through libargon2, with the 64 MiB of each hash kept per hashing
// thread. libsodium's crypto_pwhash maps fresh memory for every hash and unmaps
// it afterwards; in one process each unmap stops every other thread (the memory
// map's lock and a TLB shoot-down across the cores), so sixteen threads hashed
// hardly faster than one. The text is libsodium's (crypto_pwhash_str's
// "$argon2id$v=19$m=65536,t=2,p=1$salt$hash"), so either library reads the
// other's.

#include "server/auth/password_hasher.h"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace server::auth {
namespace {

constexpr std::size_t saltBytes = crypto_pwhash_SALTBYTES;  // 16
constexpr std::size_t hashBytes = 32;
// A stored hash that asks for more than this is refused rather than computed:
// nobody may make the server take gigabytes with one line in the database.
constexpr std::uint32_t maxMemoryKiB = 1u << 20;  // 1 GiB
constexpr std::uint32_t maxPasses = 16;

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

// The memory of this thread's hashes, kept from one hash to the next. libargon2
// clears it after each hash (its default), so no derived secret stays in it.
struct ThreadMemory {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};
thread_local ThreadMemory threadMemory;

int lendMemory(std::uint8_t** memory, std::size_t bytes) {
    if (threadMemory.size < bytes) {
        threadMemory.bytes.reset(new (std::nothrow) std::uint8_t[bytes]);
        threadMemory.size = threadMemory.bytes ? bytes : 0;
        if (!threadMemory.bytes) return ARGON2_MEMORY_ALLOCATION_ERROR;
    }
    *memory = threadMemory.bytes.get();
    return ARGON2_OK;
}

void keepMemory(std::uint8_t* /*memory*/, std::size_t /*bytes*/) {}

struct Parameters {
    std::uint32_t memoryKiB = 0;
    std::uint32_t passes = 0;
};

// argon2id of `password` with `salt` into `out`; false when the memory cannot be had.
bool argon2id(std::string_view password, const std::uint8_t* salt, std::size_t saltLength, const Parameters& p,
              std::uint8_t* out, std::size_t outLength) {
    argon2_context context{};
    context.out = out;
    context.outlen = static_cast<std::uint32_t>(outLength);
    context.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = const_cast<std::uint8_t*>(salt);
    context.saltlen = static_cast<std::uint32_t>(saltLength);
    context.t_cost = p.passes;
    context.m_cost = p.memoryKiB;
    context.lanes = 1;
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = &lendMemory;
    context.free_cbk = &keepMemory;
    context.flags = ARGON2_DEFAULT_FLAGS;
    return argon2_ctx(&context, Argon2_id) == ARGON2_OK;
}

std::string base64(const std::uint8_t* bytes, std::size_t length) {
    std::string out(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, length, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    out.pop_back();  // the terminating NUL
    return out;
}

std::optional<std::vector<std::uint8_t>> unbase64(std::string_view text, std::size_t maxBytes) {
    std::vector<std::uint8_t> out(maxBytes);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

bool readNumber(std::string_view& text, std::string_view prefix, std::uint32_t& out) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>", as crypto_pwhash_str writes it.
struct Decoded {
    Parameters parameters;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

std::optional<Decoded> decode(std::string_view text) {
    constexpr std::string_view head = "$argon2id$v=19";
    if (!text.starts_with(head)) return std::nullopt;
    text.remove_prefix(head.size());
    Decoded decoded;
    std::uint32_t lanes = 0;
    if (!readNumber(text, "$m=", decoded.parameters.memoryKiB) || !readNumber(text, ",t=", decoded.parameters.passes) ||
        !readNumber(text, ",p=", lanes) || lanes != 1 || !text.starts_with('$')) {
        return std::nullopt;
    }
    if (decoded.parameters.memoryKiB < 8 || decoded.parameters.memoryKiB > maxMemoryKiB ||
        decoded.parameters.passes < 1 || decoded.parameters.passes > maxPasses) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const std::size_t split = text.find('$');
    if (split == std::string_view::npos) return std::nullopt;
    auto salt = unbase64(text.substr(0, split), 64);
    auto hash = unbase64(text.substr(split + 1), 64);
    if (!salt || !hash || salt->size() < 8 || hash->size() < 16) return std::nullopt;
    decoded.salt = std::move(*salt);
    decoded.hash = std::move(*hash);
    return decoded;
}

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
    threadMemory = {};  // this thread does not hash again: its 64 MiB go back
    workDone_.store(0);
}

std::string PasswordHasher::hash(std::string_view password) {
    // libsodium's cost in argon2's terms: passes, and memory in KiB.
    const Parameters parameters{static_cast<std::uint32_t>(memLimit_ / 1024), static_cast<std::uint32_t>(opsLimit_)};
    std::uint8_t salt[saltBytes];
    randombytes_buf(salt, sizeof salt);
    std::uint8_t out[hashBytes];
    {
        const Slot slot(slots_);
        workDone_.fetch_add(1);
        if (!argon2id(password, salt, sizeof salt, parameters, out, sizeof out)) {
            throw std::runtime_error("password hashing ran out of memory");
        }
    }
    std::string text = "$argon2id$v=19$m=" + std::to_string(parameters.memoryKiB) +
                       ",t=" + std::to_string(parameters.passes) + ",p=1$" + base64(salt, sizeof salt) + "$" +
                       base64(out, sizeof out);
    sodium_memzero(out, sizeof out);
    return text;
}

bool PasswordHasher::verify(std::string_view storedHash, std::string_view password) {
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    // Every hash this server ever stored is argon2id (crypto_pwhash_str_alg with
    // ARGON2ID13 before, this code now); anything else, or a cost beyond bounds,
    // matches no password and costs nothing.
    const std::optional<Decoded> decoded = decode(storedHash);
    const Slot slot(slots_);
    workDone_.fetch_add(1);
    if (!decoded) return false;
    std::vector<std::uint8_t> computed(decoded->hash.size());
    if (!argon2id(password, decoded->salt.data(), decoded->salt.size(), decoded->parameters, computed.data(),
                  computed.size())) {
        return false;
    }
    const bool same = sodium_memcmp(computed.data(), decoded->hash.data(), computed.size()) == 0;
    sodium_memzero(computed.data(), computed.size());
    return same;
}

bool PasswordHasher::verifyAgainstDummy(std::string_view password) {
    verify(dummyHash_, password);
    return false;
}

}  // namespace server::auth
