#pragma once
// Brings a freshly seeded benchmark database to the state of one that has been
// running a while, so the timings do not measure the seeding's after-effects:
// SQLite's WAL copied into the file and emptied; PostgreSQL vacuumed, analysed
// (the planner knows the tables' sizes) and checkpointed.

#include <string>

namespace bench {

void settleDatabase(const std::string& address);

}  // namespace bench
