/*
 * Makes a uniquely named temporary folder and deletes it with its contents on destruction.
 */
#include "support/scratch_dir.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <system_error>

namespace test_support {

std::string uniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device seed;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(seed() % 100000);
}

ScratchDir::ScratchDir(std::string_view prefix)
    : path_(std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + uniqueSuffix())) {
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // With an error code remove_all reports a failed removal instead of throwing out of the
    // destructor; the folder then stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
