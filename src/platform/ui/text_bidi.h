#pragma once
// A small bidirectional layout for one line of text: enough for the game's
// languages (Arabic and Persian next to digits and Latin words), not the whole
// Unicode algorithm. A paragraph takes the direction of its first strong
// letter; right-to-left runs are reversed for display while digits and Latin
// words inside them keep their own order. Characters inside a right-to-left run
// stay in logical order: HarfBuzz shapes the run right to left.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/ui/text_script.h"

namespace platform::ui {

enum class TextDirection { leftToRight, rightToLeft };

// Direction of the first strong letter; left to right when there is none.
TextDirection paragraphDirection(std::u32string_view text);
// Whether UTF-8 text reads from the right (its first strong letter is Arabic,
// Persian, ...): a row laid out around it is mirrored.
bool readsRightToLeft(std::string_view utf8);

// Embedding level of each character: even levels read left to right, odd right to left.
std::vector<int> resolveBidiLevels(std::u32string_view line, TextDirection paragraph);

// Script of each character, with digits, spaces and marks joined to the script around them.
std::vector<Script> resolveScripts(std::u32string_view line);

// Display order of runs given their levels in logical order: the indices of the runs,
// left to right on screen.
std::vector<std::size_t> visualRunOrder(const std::vector<int>& runLevels);

}  // namespace platform::ui
