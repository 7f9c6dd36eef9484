#pragma once
// The game server's endpoints. A request goes to the base address, "/" and the
// path; no endpoint takes a query string.

#include <string>
#include <string_view>

namespace protocol {

enum class Method { get, post };

struct Endpoint {
    std::string_view path;
    Method method = Method::post;
};

namespace endpoint {
// The news line: "new update-<version>" or empty.
inline constexpr Endpoint news{"newsdb.php", Method::get};
// Sign-in ("name", "ps") or record download ("name", "token").
inline constexpr Endpoint record{"userlogdb.php", Method::post};
// Whether a name is taken ("name").
inline constexpr Endpoint nameCheck{"usercheckdb.php", Method::post};
// Account creation.
inline constexpr Endpoint create{"userseditingdb.php", Method::post};
// The full write-back of an account's record.
inline constexpr Endpoint writeBack{"usersupdatedb2.php", Method::post};
// The shop's write of the four totals.
inline constexpr Endpoint shopWrite{"updateresultdb2.php", Method::post};
// The player's rank as plain text ("name").
inline constexpr Endpoint rank{"userrankdb.php", Method::post};
// The leaderboard text.
inline constexpr Endpoint leaderboard{"userfetchdb.php", Method::get};
// A suggestion ("name" when there is one, "suggestionTxt").
inline constexpr Endpoint suggestion{"usersuggestiondb.php", Method::post};
}  // namespace endpoint

// The request address of an endpoint: the base address, one "/" and the path
// (a base address that already ends in "/" gets no second one).
std::string endpointAddress(std::string_view baseAddress, const Endpoint& endpoint);

}  // namespace protocol
