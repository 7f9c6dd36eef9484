#pragma once
// The persistent key-value store of the player's progress and settings.
//
// Every key lives in memory: reads and writes are immediate. Changed keys reach
// the SQLite file when flush() runs (the frame loop calls it once per frame and
// on quit), all of one flush in one transaction, so a killed process loses at
// most the writes of its last frame.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // Opens the store file, creating it (and its folder) when absent. A file that
    // cannot be read as a store is renamed aside (never deleted), the error is
    // logged, and a fresh store begins in its place. When no file can be used at
    // all (folder not writable, the file locked by another process) the error is
    // logged and the store lives in memory only; it never returns null.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
    // A store that never touches the disk (tests, tools).
    static std::unique_ptr<PrefsStore> inMemory();

    // An absent key reads 0; so does a key that holds a string.
    virtual int getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    // An absent key reads ""; so does a key that holds an integer.
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // Every key becomes absent.
    virtual void deleteAll() = 0;

    // Writes the keys changed since the last flush in one transaction.
    // Returns false (and logs) when the write failed; the changes stay pending.
    virtual bool flush() = 0;
    // Flushes, then folds the journal into the store file. This syncs the disk
    // and may take tens of milliseconds, so the game calls it where a slow
    // frame goes unnoticed: a scene load, the app going to the background, quit.
    // Between calls the journal grows with every flush (and is folded in by
    // itself only once it gets large).
    virtual void checkpoint() = 0;
    // Some change has not reached the disk yet.
    virtual bool hasPendingChanges() const = 0;
    // False for a store in memory only (inMemory(), or no usable file).
    virtual bool isPersistent() const = 0;
};

}  // namespace platform
