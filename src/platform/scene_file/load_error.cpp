#include "platform/scene_file/load_error.h"

#include <algorithm>

namespace platform::scene_file {

std::string LoadError::text() const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "x" + std::string in optimised builds.
    std::string out = file;
    if (line > 0) {
        out.append(":").append(std::to_string(line));
        if (column > 0) out.append(":").append(std::to_string(column));
    }
    out.append(": ");
    if (!objectPath.empty()) out.append(objectPath).append(": ");
    return out.append(message);
}

TextPosition positionOfByte(std::string_view text, std::size_t byteOffset) {
    TextPosition at;
    const std::size_t end = std::min(byteOffset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

int lineOfKey(std::string_view text, std::string_view key) {
    std::string quoted = "\"";
    quoted.append(key).append("\"");
    const std::size_t found = text.find(quoted);
    if (found == std::string_view::npos) return 0;
    return positionOfByte(text, found).line;
}

}  // namespace platform::scene_file
