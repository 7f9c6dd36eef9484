#include "world/stream/pattern_choice.h"

#include <algorithm>

#include "platform/core/random.h"

namespace game::stream {

int uniqueDraw(std::vector<int>& used, platform::Random& random) {
    // Each round either returns or, when it finds a used index, empties a full
    // list; so at most one clearing happens before an unused index exists.
    for (;;) {
        const int r = random.range(0, patternCount);
        if (std::find(used.begin(), used.end(), r) == used.end()) {
            used.push_back(r);
            return r;
        }
        if (used.size() == static_cast<std::size_t>(patternCount)) used.clear();
    }
}

int avoidRepeat(int index, int previous) {
    if (index != previous) return index;
    return index == patternCount - 1 ? 1 : index + 1;
}

}  // namespace game::stream
