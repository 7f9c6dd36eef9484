/*
 * Any nonzero `asGuest` counts as a guest; otherwise the stored name is returned even when empty.
 */
#include "protocol/suggestion.h"

namespace protocol {

std::optional<std::string> suggestionName(int asGuest, std::string_view userNamePref) {
    if (asGuest == 0) return std::string(userNamePref);
    if (userNamePref.empty()) return std::string(guestSuggestionName);
    return std::nullopt;
}

}  // namespace protocol
