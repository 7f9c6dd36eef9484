#pragma once
// The SQLite file behind the store: one table of typed rows, written in one
// transaction per flush.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit has
// written its frames to the operating system before it returns, so a process
// killed at any moment (SIGKILL, a crash, Android ending the app) keeps every
// completed flush; a flush cut off half-way has no commit frame and is ignored
// when the file is next opened, so the file stays intact. Only a power loss or
// a kernel crash can lose recent flushes (those since the last checkpoint
// reached the disk), and even then the file is consistent. Syncing on every
// commit (synchronous=FULL) would cost an fsync per frame, far more than a frame
// can spend, to guard against power loss only.
//
// Checkpoints (folding the journal into the file) sync the disk and take tens of
// milliseconds: a visible stutter if one happened in the middle of a run. SQLite
// would run one every thousand pages of journal; here the game asks for them at
// scene loads and when it goes to the background, and SQLite's own only comes
// at a much larger journal, as a bound for a session that never loads a scene.

#include "platform/store/prefs_table.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace platform::store {

class PrefsFile {
public:
    enum class Status {
        ok,
        // The file exists but cannot serve as the store (not a database, a
        // failed integrity check, another schema, unreadable): move it aside.
        unusable,
        // The store cannot be opened for a reason the file is not to blame for
        // (folder not writable, another process holds the lock).
        unavailable,
    };

    struct Opened {
        Status status = Status::unavailable;
        std::unique_ptr<PrefsFile> file;
        std::string problem;
    };

    // Opens or creates the file and loads every valid row into `table`.
    static Opened open(const std::filesystem::path& path, PrefsTable& table);

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Writes the changes in one transaction. On failure the transaction is rolled
    // back, `error` says why and the file holds what the last good flush wrote.
    bool write(const PrefsChanges& changes, std::string& error);

    // Copies the journal's pages into the file (syncing both), so that the next
    // flush starts the journal over. Slow; never needed for safety.
    void checkpoint();

private:
    explicit PrefsFile(sqlite3* db);
    bool prepareStatements(std::string& error);

    struct Statements;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
};

// Renames `file` and the journal files beside it to
// "<file>.corrupt-<date>-<time>" (with a counter if that exists). Returns the
// new name, or an empty path (logged) when the rename failed.
std::filesystem::path moveAside(const std::filesystem::path& file);

}  // namespace platform::store
