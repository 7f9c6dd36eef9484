#pragma once
// A folder of its own for one test under the system's temporary folder,
// removed with everything in it at the end.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// Unique across the test processes running at once and within one: the process
// id, a counter and a random part ("12345_0_4821").
std::string uniqueSuffix();

class ScratchDir {
public:
    // The folder is named "<prefix>-<unique suffix>".
    explicit ScratchDir(std::string_view prefix = "runner-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
