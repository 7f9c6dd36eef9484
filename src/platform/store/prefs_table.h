#pragma once
// The keys of the store as they live in memory, with the record of what changed
// since the last write to disk. Reads and writes here are immediate; the file
// only ever sees the changes this table hands out.

#include "platform/store/prefs_value.h"

#include <map>
#include <string>
#include <string_view>

namespace platform::store {

// What one flush has to write: when `clearAll` is set (the store was reset)
// every stored row goes first, then each key of `changes` is written. The store
// deletes keys only all at once, so there is no single-key deletion to record.
struct PrefsChanges {
    bool clearAll = false;
    std::map<std::string, PrefsValue, std::less<>> changes;

    bool empty() const { return !clearAll && changes.empty(); }
};

class PrefsTable {
public:
    // Fills the table from disk without marking anything as changed.
    void load(std::string key, PrefsValue value);

    const PrefsValue* find(std::string_view key) const;
    void set(std::string_view key, PrefsValue value);
    void clear();

    const PrefsChanges& pending() const { return pending_; }
    // The pending changes reached the disk.
    void markWritten() { pending_ = PrefsChanges{}; }

    std::size_t size() const { return values_.size(); }

private:
    std::map<std::string, PrefsValue, std::less<>> values_;
    PrefsChanges pending_;
};

}  // namespace platform::store
