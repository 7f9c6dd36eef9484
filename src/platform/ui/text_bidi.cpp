#include "platform/ui/text_bidi.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/text_utf8.h"

namespace platform::ui {
namespace {

constexpr int levelOf(BidiClass strong, TextDirection paragraph) {
    const bool rtlParagraph = paragraph == TextDirection::rightToLeft;
    if (strong == BidiClass::rightToLeft) return 1;
    return rtlParagraph ? 2 : 0;
}

}  // namespace

TextDirection paragraphDirection(std::u32string_view text) {
    for (const char32_t c : text) {
        const BidiClass cls = bidiClassOf(c);
        if (cls == BidiClass::leftToRight) return TextDirection::leftToRight;
        if (cls == BidiClass::rightToLeft) return TextDirection::rightToLeft;
    }
    return TextDirection::leftToRight;
}

bool readsRightToLeft(std::string_view utf8) {
    return paragraphDirection(decodeUtf8(utf8)) == TextDirection::rightToLeft;
}

std::vector<int> resolveBidiLevels(std::u32string_view line, TextDirection paragraph) {
    const BidiClass paragraphStrong =
        paragraph == TextDirection::rightToLeft ? BidiClass::rightToLeft : BidiClass::leftToRight;

    // Numbers after a left-to-right letter (or at the start of a left-to-right
    // paragraph) act as left-to-right letters; elsewhere they act as right to left
    // towards the neutrals around them, but are laid out left to right themselves.
    std::vector<BidiClass> classes(line.size(), BidiClass::neutral);
    BidiClass lastStrong = paragraphStrong;
    for (std::size_t i = 0; i < line.size(); ++i) {
        BidiClass cls = bidiClassOf(line[i]);
        if (cls == BidiClass::number && lastStrong == BidiClass::leftToRight) cls = BidiClass::leftToRight;
        if (cls == BidiClass::leftToRight || cls == BidiClass::rightToLeft) lastStrong = cls;
        classes[i] = cls;
    }

    std::vector<int> levels(line.size(), 0);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (classes[i] == BidiClass::number) {
            levels[i] = 2;
        } else if (classes[i] != BidiClass::neutral) {
            levels[i] = levelOf(classes[i], paragraph);
        }
    }

    // Neutrals between two sides of the same direction take it; otherwise the paragraph's.
    std::size_t i = 0;
    while (i < line.size()) {
        if (classes[i] != BidiClass::neutral) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && classes[end] == BidiClass::neutral) ++end;
        const auto sideOf = [](BidiClass cls) {
            return cls == BidiClass::leftToRight ? BidiClass::leftToRight : BidiClass::rightToLeft;
        };
        const BidiClass before = i == 0 ? paragraphStrong : sideOf(classes[i - 1]);
        const BidiClass after = end == line.size() ? paragraphStrong : sideOf(classes[end]);
        const int level = before == after ? levelOf(before, paragraph) : levelOf(paragraphStrong, paragraph);
        for (std::size_t k = i; k < end; ++k) levels[k] = level;
        i = end;
    }
    return levels;
}

std::vector<Script> resolveScripts(std::u32string_view line) {
    std::vector<Script> scripts(line.size(), Script::common);
    for (std::size_t i = 0; i < line.size(); ++i) scripts[i] = scriptOf(line[i]);

    // Forward: marks and neutrals take the script before them ...
    Script current = Script::common;
    for (Script& script : scripts) {
        if (script == Script::common || script == Script::inherited) {
            script = current;
        } else {
            current = script;
        }
    }
    // ... and a leading stretch without a script of its own takes the first one after it.
    const auto firstReal = std::find_if(scripts.begin(), scripts.end(), [](Script s) { return s != Script::common; });
    if (firstReal != scripts.end()) std::fill(scripts.begin(), firstReal, *firstReal);
    return scripts;
}

std::vector<std::size_t> visualRunOrder(const std::vector<int>& runLevels) {
    std::vector<std::size_t> order(runLevels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (runLevels.empty()) return order;

    const int highest = *std::max_element(runLevels.begin(), runLevels.end());
    int lowestOdd = highest + 1;
    for (const int level : runLevels) {
        if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
    }
    // From the highest level down to the lowest odd one, reverse every stretch at or above it.
    for (int level = highest; level >= lowestOdd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            if (runLevels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && runLevels[order[end]] >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace platform::ui
