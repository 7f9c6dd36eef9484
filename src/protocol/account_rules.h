#pragma once
// The rules of a new account's name and password: the creation panel's live
// filters, and the check the server makes with them. The server takes a name or
// password only if the panel could have produced it: the filter leaves it as it
// is, and it is long enough.

#include <cstddef>
#include <string>
#include <string_view>

namespace protocol {

inline constexpr std::size_t minimumNameLength = 5;      // UTF-16 units
inline constexpr std::size_t minimumPasswordLength = 8;  // UTF-16 units
// What the server accepts at most (bytes of UTF-8). The panel sets no limit of
// its own; these keep a hostile form from filling the database or the hasher.
inline constexpr std::size_t maximumNameBytes = 64;
inline constexpr std::size_t maximumPasswordBytes = 128;
inline constexpr std::size_t maximumCountryBytes = 64;
inline constexpr std::size_t maximumSuggestionBytes = 4096;

// One run of the name field's filter.
struct NameFilterRun {
    std::string text;
    bool numberAtFirst = false;  // the run removed digits because the text began with one
};
NameFilterRun filterNameOnce(std::string_view text);
// One run of the password field's filter and of the repeat field's filter.
std::string filterPasswordOnce(std::string_view text);
std::string filterRepeatOnce(std::string_view text);

// The filters as the panel applies them: again and again until the text stops
// changing (each run is itself a change of the field). `numberAtFirstRuns`, when
// given, receives how many runs logged "number at first".
std::string filterName(std::string_view text, int* numberAtFirstRuns = nullptr);
std::string filterPassword(std::string_view text);
std::string filterRepeat(std::string_view text);

enum class AccountRuleProblem {
    none,
    notUtf8,
    nameEmpty,
    nameTooShort,
    nameTooLong,
    nameNotAsTyped,      // the name filter would change it
    passwordTooShort,
    passwordTooLong,
    passwordNotAsTyped,  // the password or the repeat filter would change it
};
AccountRuleProblem checkNewName(std::string_view name);
AccountRuleProblem checkNewPassword(std::string_view password);
// A short readable reason, for the reply of a refused creation.
std::string_view describe(AccountRuleProblem problem);

}  // namespace protocol
