#pragma once
// The embedded backend: one SQLite file in WAL mode.
//
// Reads run on a pool of connections at once (WAL readers never wait for the
// writer). Writes go through one writer connection guarded by a mutex: SQLite
// allows one writer at a time anyway, and queueing in the process is fairer and
// quicker than SQLite's busy back-off between connections. Other processes (an
// admin command) meet the busy timeout instead.
//
// Durability: journal_mode=WAL with synchronous=FULL. Each commit appends to the
// WAL and fsyncs it before the call returns, so a write the server acknowledged
// survives SIGKILL (the WAL is in the file system already) and a power cut (it is
// on the disk). NORMAL would be enough for SIGKILL alone; FULL costs one fsync per
// write and the write-back benchmark still meets its target with it.

#include <filesystem>
#include <memory>

#include "server/storage/storage.h"

namespace server::storage {

std::unique_ptr<Storage> openSqliteStorage(const std::filesystem::path& file, const Options& options);

}  // namespace server::storage
