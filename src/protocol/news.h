#pragma once
// The news line of "newsdb.php". The server announces a newer app by answering
// "new update-<version>"; a device that runs that version sees no news.

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

inline constexpr std::string_view newsWord = "new update";

// What the server answers: "new update-<version>" when the operator has set a
// newest version, the empty text otherwise.
std::string writeNewsLine(const std::optional<std::string>& newestVersion);

struct NewsRead {
    enum class Outcome {
        noNews,
        news,    // `line` holds the text to show and store ("new update")
        failed,  // a non-empty reply without "-": nothing is stored or shown
    };
    Outcome outcome = Outcome::noNews;
    std::string line;
};
// Reads the reply against the running app's version string.
NewsRead readNews(std::string_view reply, std::string_view appVersion);

// A version the operator may announce: 1 to 64 printable ASCII characters
// (the line travels as plain text and the game compares it byte for byte).
bool isAnnounceableVersion(std::string_view version);

}  // namespace protocol
