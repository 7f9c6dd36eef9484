/*
 * Makes random session tokens, hashes them and checks their form. Both newSessionToken and
 * tokenHash end in hex(), so both give lower-case digits. The length in newSessionToken and
 * looksLikeToken comes from tokenBytes, so the two stay in step.
 */
#include "server/auth/session_token.h"

#include <sodium.h>

#include <stdexcept>

namespace server::auth {
namespace {

constexpr std::size_t tokenBytes = 32;

std::string hex(const unsigned char* bytes, std::size_t count) {
    // The extra character takes the NUL that sodium_bin2hex writes: 32 bytes need 65, and pop_back
    // leaves 64.
    std::string out(count * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, count);
    out.pop_back();
    return out;
}

}  // namespace

std::string newSessionToken() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    unsigned char bytes[tokenBytes] = {};
    randombytes_buf(bytes, sizeof bytes);
    return hex(bytes, sizeof bytes);
}

std::string tokenHash(std::string_view token) {
    unsigned char digest[crypto_generichash_BYTES] = {};
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hex(digest, sizeof digest);
}

bool looksLikeToken(std::string_view token) {
    if (token.size() != tokenBytes * 2) return false;
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace server::auth
