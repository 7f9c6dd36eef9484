/*
 * Words a load fault as one line of text and finds the line of a level file to blame for it. The
 * two searches work on the raw text: each finds a byte offset and lets positionOfByte turn it into
 * a line. Both give 0 when nothing matches, the value LoadError::text leaves out.
 */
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

namespace platform::scene_file {

int lineOfObject(std::string_view text, std::string_view objectPath) {
    std::string_view name = objectPath.substr(objectPath.rfind('/') == std::string_view::npos ? 0 : objectPath.rfind('/') + 1);
    // A repeated or doubled name carries its copy or position in the path.
    if (const std::size_t mark = name.find_first_of("[("); mark != std::string_view::npos && mark > 0)
        name = name.substr(0, name.back() == ')' ? mark - 1 : mark);
    if (name.empty()) return 0;
    std::string quoted = "\"";
    quoted.append(name).append("\"");
    for (std::size_t at = text.find(quoted); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
        // Steps back over blanks, a colon and more blanks to see whether this text is the value of
        // "name". The same word used as a key or as the value of "kind" is passed over.
        std::size_t i = at;
        while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n' || text[i - 1] == '\r')) --i;
        if (i == 0 || text[i - 1] != ':') continue;
        --i;
        while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
        // The quoted key is 6 characters long; testing i first keeps the unsigned subtraction from
        // wrapping near the start of the text.
        if (i >= 6 && text.substr(i - 6, 6) == "\"name\"") return positionOfByte(text, at).line;
    }
    return 0;
}

}  // namespace platform::scene_file
