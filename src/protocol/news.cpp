/*
 * Builds the news line and judges a received one, which is news only when the word before the
 * first dash matches and the version after it differs from the app's.
 */
#include "protocol/news.h"

namespace protocol {

std::string writeNewsLine(const std::optional<std::string>& newestVersion) {
    if (!newestVersion) return {};
    return std::string(newsWord) + "-" + *newestVersion;
}

NewsRead readNews(std::string_view reply, std::string_view appVersion) {
    NewsRead read;
    if (reply.empty()) return read;
    // Splitting at the first dash lets a version hold dashes itself: "new update-1.2-b" gives
    // "1.2-b".
    const std::size_t dash = reply.find('-');
    if (dash == std::string_view::npos) {
        read.outcome = NewsRead::Outcome::failed;
        return read;
    }
    const std::string_view before = reply.substr(0, dash);
    const std::string_view after = reply.substr(dash + 1);
    if (before == newsWord && after != appVersion) {
        read.outcome = NewsRead::Outcome::news;
        read.line = std::string(before);
    }
    return read;
}

bool isAnnounceableVersion(std::string_view version) {
    if (version.empty() || version.size() > 64) return false;
    for (const char c : version) {
        // The range starts after the space, so a space is refused too.
        if (c < '!' || c > '~') return false;
    }
    return true;
}

}  // namespace protocol
