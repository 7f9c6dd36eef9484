#pragma once
// The PostgreSQL cluster of a benchmark run: the one of RUNNER_TEST_PG_URL when
// set, otherwise a throwaway cluster started with scripts/test-postgres and
// stopped again when this object goes.

#include <optional>
#include <string>

namespace bench {

class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Drops and creates the database `name`; returns its libpq address, or nullopt
    // when no cluster can be had.
    std::optional<std::string> freshDatabase(const std::string& name);
    // The address of the database `name`, creating it only when it is missing.
    std::optional<std::string> database(const std::string& name);

private:
    std::optional<std::string> adminAddress();

    std::string adminAddress_;
    std::string startedDir_;  // set when this object started the cluster
};

}  // namespace bench
