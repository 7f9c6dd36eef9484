#include "platform/store/prefs_table.h"

#include <utility>

namespace platform::store {

void PrefsTable::load(std::string key, PrefsValue value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

const PrefsValue* PrefsTable::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PrefsTable::set(std::string_view key, PrefsValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // The run rewrites some keys every frame with the same value; those
        // need no trip to the disk.
        if (it->second == value) return;
        it->second = value;
    } else {
        it = values_.emplace(std::string(key), value).first;
    }
    pending_.changes.insert_or_assign(it->first, std::move(value));
}

void PrefsTable::clear() {
    values_.clear();
    // Everything goes, so the individual changes before the reset no longer matter.
    pending_.changes.clear();
    pending_.clearAll = true;
}

}  // namespace platform::store
