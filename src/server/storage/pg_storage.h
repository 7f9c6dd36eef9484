#pragma once
// The shared backend: PostgreSQL through libpq, for several server processes
// behind a load balancer. Each process keeps a pool of connections; all state
// (sessions and failed sign-in counters too) lives in the database.
//
// Writes run in READ COMMITTED transactions: a write-back locks its account row
// (SELECT ... FOR UPDATE) before it reads the old distance and points, and the
// rank tree rows are changed in ascending order, so two processes never deadlock
// on them; a deadlock or serialisation failure reported anyway reruns the
// transaction. The rank reads its account and the tree counts in one
// REPEATABLE READ snapshot. Commits wait for the WAL flush (synchronous_commit
// on, the server's default), so an acknowledged write survives a crash.

#include <memory>
#include <string>

#include "server/storage/storage.h"

namespace server::storage {

std::unique_ptr<Storage> openPostgresStorage(const std::string& address, const Options& options);

}  // namespace server::storage
