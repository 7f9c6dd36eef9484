/*
 * Parses identifier=text lines into a sorted map and serves lookups from it, with placeholders
 * filled on request. Lookups hand out pointers and references into the map, so changes to the
 * entries renew the generation, which tells holders to look up again. Unknown identifiers are
 * remembered in a second map that even const lookups may fill.
 */
#include "platform/ui/text_table.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform::ui {
namespace {

// Only a backslash directly followed by n is converted; other backslashes, including one at the
// very end, are copied as they are.
std::string withLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

TextTable& TextTable::operator=(const TextTable& other) {
    // Returning early leaves the map nodes untouched, so pointers from find and the unchanged
    // generation both stay valid.
    if (this == &other || entries_ == other.entries_) return *this;
    entries_ = other.entries_;
    missing_ = other.missing_;
    generation_.renew();
    return *this;
}

TextTable& TextTable::operator=(TextTable&& other) noexcept {
    if (this == &other || entries_ == other.entries_) return *this;
    entries_ = std::move(other.entries_);
    missing_ = std::move(other.missing_);
    generation_.renew();
    // The source has lost its entries as well, so anyone holding pointers obtained through it must
    // also see a new generation.
    other.generation_.renew();
    return *this;
}

TextTable::ReadResult TextTable::parse(std::string_view text) {
    ReadResult result;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        const std::size_t equals = line.find('=');
        // The split is at the first equals sign, so "a=b=c" stores "b=c" under "a". Nothing is
        // trimmed: spaces around the sign belong to the identifier or the text.
        if (equals != std::string_view::npos && !line.starts_with('#')) {
            const std::string id(line.substr(0, equals));
            if (result.table.entries_.contains(id)) {
                result.error = "identifier \"" + id + "\" is given twice";
                result.errorLine = lineNumber;
                return result;
            }
            result.table.entries_.emplace(id, withLineBreaks(line.substr(equals + 1)));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return result;
}

const std::string* TextTable::find(std::string_view id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

const std::string& TextTable::get(std::string_view id) const {
    if (const std::string* text = find(id)) return *text;
    // The identifier is stored because the caller gets a reference, which needs a string that
    // outlives the call. Its presence also keeps the message from being logged again.
    auto it = missing_.find(id);
    if (it == missing_.end()) {
        log::error("text table: no entry \"" + std::string(id) + "\"");
        it = missing_.emplace(std::string(id), std::string(id)).first;
    }
    return it->second;
}

std::string TextTable::format(std::string_view id,
                              std::initializer_list<std::pair<std::string_view, std::string>> values) const {
    return fillPlaceholders(get(id), values);
}

void TextTable::set(std::string id, std::string text) {
    entries_[std::move(id)] = std::move(text);
    // Renewed even when the text is the same as before.
    generation_.renew();
}

std::string fillPlaceholders(std::string text,
                             std::initializer_list<std::pair<std::string_view, std::string>> values) {
    for (const auto& [name, value] : values) {
        const std::string token = "{" + std::string(name) + "}";
        std::string filled;
        filled.reserve(text.size());
        std::size_t from = 0;
        // The search resumes after the token in the old text, so a value containing its own token
        // cannot loop. In "Continue for {price}" the token is found at 13 and from becomes 20.
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
            filled.append(text, from, at - from).append(value);
            from = at + token.size();
        }
        filled.append(text, from, std::string::npos);
        // Values are applied in turn, so a later name is also replaced inside text an earlier
        // value brought in.
        text = std::move(filled);
    }
    return text;
}

const TextTable& texts(const Engine& engine) {
    // Static so that the returned reference stays valid; its record of missing identifiers is
    // shared by all callers without a table.
    static const TextTable none;
    const TextTable* table = engine.service<TextTable>();
    return table != nullptr ? *table : none;
}

}  // namespace platform::ui
