// Reading the server's request log (see request_log.h).

#include "request_log.h"

#include <cstdlib>
#include <system_error>
#include <string_view>

namespace bench {
namespace {

// "2026-12-23T07:11:32.107Z request POST /userlogdb.php 200 158.09ms": the time
// is the last field.
bool requestMilliseconds(std::string_view line, double& milliseconds) {
    if (line.find(" request ") == std::string_view::npos || !line.ends_with("ms")) {
        return false;
    }
    const std::size_t space = line.rfind(' ');
    if (space == std::string_view::npos) {
        return false;
    }
    // In the sample line the last field is "158.09ms"; size - space - 3 leaves out the space and
    // the "ms", so "158.09" remains.
    const std::string number(line.substr(space + 1, line.size() - space - 3));
    char* end = nullptr;
    milliseconds = std::strtod(number.c_str(), &end);
    // The whole field must be a number: an empty one or one with trailing characters is refused.
    return end != number.c_str() && *end == '\0';
}

}  // namespace

Latencies RequestLogTail::next() {
    Latencies times;
    std::error_code error;
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file_, error));
    std::ifstream in(file_, std::ios::binary);
    // A file that is missing or has not grown gives no samples and leaves the read position as it
    // was.
    if (error || !in || size <= read_) {
        return times;
    }
    in.seekg(read_);
    std::string text(static_cast<std::size_t>(size - read_), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Advances by the bytes really read, so a short read is continued by the next call. The
    // carried-over partial line goes in afterwards because its bytes were counted last time.
    read_ += static_cast<std::streamoff>(text.size());
    text.insert(0, partial_);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        double milliseconds = 0.0;
        if (requestMilliseconds(std::string_view(text).substr(start, end - start), milliseconds)) {
            times.add(milliseconds);
        }
        start = end + 1;
    }
    // Whatever follows the last newline waits for its remainder; it is empty when the text ended
    // in a newline.
    partial_ = text.substr(start);
    return times;
}

}  // namespace bench
