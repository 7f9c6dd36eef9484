#pragma once
// Session tokens: 32 random bytes from libsodium, sent to the game as 64 hex
// digits. The database keeps only a hash of each token, so a copy of the
// database lets nobody act as a player.

#include <string>
#include <string_view>

namespace server::auth {

std::string newSessionToken();
// BLAKE2b-256 of the token, as 64 hex digits.
std::string tokenHash(std::string_view token);
// The form of a token this server hands out (64 lower-case hex digits).
bool looksLikeToken(std::string_view token);

}  // namespace server::auth
