#pragma once
// The leaderboard text of "userfetchdb.php": {"employees":[row,row,...]} where the
// server ends every row object with a comma, the last one included, so the text
// ends with "},]}". The game deletes the character at index length - 3 before it
// parses the text. With no rows the server writes "[,]" so that the same deletion
// leaves an empty list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// One row as it travels: every value is text.
struct LeaderboardRow {
    std::string name;
    std::string distance;  // decimal integer text
    std::string score;     // decimal integer text
    std::string country;
    bool operator==(const LeaderboardRow&) const = default;
};

inline constexpr std::size_t leaderboardRows = 100;

std::string writeLeaderboard(const std::vector<LeaderboardRow>& rows);

struct LeaderboardRead {
    // The rows in reply order, up to the first malformed one.
    std::vector<LeaderboardRow> rows;
    // False when the text could not be read at all (too short, no extra comma,
    // not the object above) or a row was malformed (the rows before it are kept).
    bool complete = false;
};
LeaderboardRead readLeaderboard(std::string_view text);

}  // namespace protocol
