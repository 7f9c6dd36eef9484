// Rules shared by both backends (see storage_common.h).

#include "server/storage/storage_common.h"

#include <map>
#include <string>

namespace server::storage {

// Walks the text one sequence at a time: the lead byte fixes the sequence's length, the first bits
// of its code point and the smallest point that needs that length. The first bad sequence ends the
// walk, and an empty text passes.
bool validUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        std::uint32_t least = 0;
        // For example C3 A9 starts with point 3, and the second byte makes it 3 << 6 | 0x29 =
        // 0xE9, which is at least 0x80 and passes. C0 80 decodes to 0, below 0x80, and is refused.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07u, least = 0x10000;
        } else {
            // A continuation byte with no lead before it (80 to BF) ends here, as do F8 to FF.
            return false;
        }
        // This has to come before the loop below, which would otherwise read past the end of a
        // text cut off inside a sequence.
        if (i + length > size) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = point << 6 | (next & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and points beyond Unicode are not UTF-8.
        if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

bool unstorable(std::string_view text) {
    return text.find('\0') != std::string_view::npos || !validUtf8(text);
}

void requireStorableText(std::string_view text, std::string_view what) {
    if (unstorable(text)) {
        throw Error("refused to store a " + std::string(what) + " that is not UTF-8 text without NUL characters");
    }
}

std::pair<std::int32_t, std::int32_t> distanceAndScoreAfter(std::int32_t distance, std::int32_t score,
                                                            std::span<const FieldValue> values) {
    for (const FieldValue& value : values) {
        if (value.field == Field::distance) {
            distance = value.value;
        } else if (value.field == Field::score) {
            score = value.value;
        }
    }
    return {distance, score};
}

// One slot per field, indexed by the enum's value, so a field's position never depends on the
// order of `values`. A repeated field overwrites its slot, the same last-wins rule as in
// distanceAndScoreAfter, so both agree on what one write leaves.
std::vector<std::pair<bool, std::int32_t>> fieldsToWrite(std::span<const FieldValue> values) {
    std::vector<std::pair<bool, std::int32_t>> out(fieldCount, {false, 0});
    for (const FieldValue& value : values) {
        out[static_cast<std::size_t>(value.field)] = {true, value.value};
    }
    return out;
}

std::string compareRankTree(std::span<const RankedAccount> accounts,
                            std::span<const std::pair<RankNode, std::int64_t>> stored) {
    std::map<RankNode, std::int64_t> want;
    for (const auto& [node, count] : rankTreeOf(accounts)) {
        want[node] = count;
    }
    std::map<RankNode, std::int64_t> have;
    for (const auto& [node, count] : stored) {
        have[node] = count;
    }
    std::string problems;
    int shown = 0;
    auto note = [&](const RankNode& node, std::int64_t wanted, std::int64_t found) {
        // The counter goes on past the fifth difference while the text stops growing: 8
        // differences give five descriptions and then "3 more".
        if (shown++ < 5) {
            problems += "rank tree node (block " + std::to_string(node.block) + ", level " +
                        std::to_string(node.level) + ", prefix " + std::to_string(node.prefix) + ") holds " +
                        std::to_string(found) + ", the accounts make " + std::to_string(wanted) + "; ";
        }
    };
    // A node with no stored row counts as 0 here, so it is a difference only when the accounts
    // make another count.
    for (const auto& [node, count] : want) {
        const auto found = have.find(node);
        const std::int64_t actual = found == have.end() ? 0 : found->second;
        if (actual != count) {
            note(node, count, actual);
        }
    }
    // Nodes in both maps were compared above, which leaves the stored rows that no account
    // accounts for. Such a row is reported even if its count is 0.
    for (const auto& [node, count] : have) {
        if (!want.contains(node)) {
            note(node, 0, count);
        }
    }
    if (shown > 5) {
        problems += std::to_string(shown - 5) + " more";
    }
    return problems;
}

}  // namespace server::storage
