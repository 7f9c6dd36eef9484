/*
 * Makes one pass per table entry over a copy of the stored name, so a later pass also sees what
 * earlier ones put in.
 */
#include "protocol/name_tokens.h"

#include <array>
#include <utility>

namespace protocol {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> tokens = {{
    {"k@L@lO@k", "."},
    {"k_L_lO_k", "$"},
    {"k-L-lO-k", "#"},
}};

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        // Resumes behind the inserted text, so a replacement is not searched again in the same
        // pass.
        at = text.find(from, at + to.size());
    }
}

}  // namespace

std::string shownName(std::string_view storedName) {
    std::string shown(storedName);
    for (const auto& [token, character] : tokens) replaceAll(shown, token, character);
    return shown;
}

}  // namespace protocol
