#pragma once
// The embedded backend: one SQLite file in WAL mode.
//
// Reads run on a pool of connections at once (WAL readers never wait for the
// writer). Writes go through one writer connection guarded by a mutex: SQLite
// allows one writer at a time anyway, and queueing in the process is fairer and
// quicker than SQLite's busy back-off between connections. Other processes (an
// admin command) meet the busy timeout instead.
//
// Durability: journal_mode=WAL with synchronous=NORMAL. Each commit has written
// its frames into the WAL file before the call returns, so a write the server
// acknowledged is in the file system and survives a killed server (SIGKILL, a
// crash): SQLite reads the WAL back at the next start. The WAL is synced to the
// disk at every checkpoint, so a power cut or a kernel crash can lose the last
// moments of writes (never the database's consistency). FULL would sync the WAL
// in every commit as well: on this machine that made each group commit about
// 4-5 ms instead of 0.5, and write-backs at 64 connections then queue past their
// 20 ms target. Where a power cut must lose nothing, use the PostgreSQL backend
// (its commits wait for the WAL flush).
//
// A database that vanishes is never replaced silently. Before each write the
// file at the path must still be the file the server opened (same device and
// inode): deleted or replaced, every write is refused (Unavailable, 503) and an
// error logged, since anything written into the open but unlinked file would be
// lost. And beside the file a marker ("server.sqlite.created") records that a
// database was made there: at start-up a missing file is made only where there
// is no marker (the first start in a folder), or with Options::create.

#include <filesystem>
#include <memory>

#include "server/storage/storage.h"

namespace server::storage {

std::unique_ptr<Storage> openSqliteStorage(const std::filesystem::path& file, const Options& options);

// The marker beside a database file.
std::filesystem::path creationMarker(const std::filesystem::path& file);

}  // namespace server::storage
