#pragma once
// Who a suggestion comes from ("usersuggestiondb.php").

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

inline constexpr std::string_view guestSuggestionName = "guest";

// The "name" field of a suggestion: the signed-in account's name; "guest" for a
// guest on a device that never held an account; nullopt (no "name" field at all)
// for a guest on a device that once held one.
std::optional<std::string> suggestionName(int asGuest, std::string_view userNamePref);

}  // namespace protocol
