#pragma once
// Game resources by path ("Animation/0", "I18n/en", "countries/Côte d'Ivoire",
// "No1"), mapped to files under the assets folder or elsewhere on the machine.
//
// Paths are never joined to the file system as given: a path resolves only
// through a rule the game registered (a folder with a file name pattern, or an
// explicit table), and a folder rule accepts a name only when it is made of
// letters, digits, '_', '-', '.' (not leading) and spaces. A path with no rule or
// no file yields nothing; each such path is logged once.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsRoot);

    // "Animation/<name>" → <assetsRoot>/<folder>/<name><extension>
    void mapFolder(std::string prefix, std::filesystem::path folder, std::string extension);
    // "<prefix><key>" → the file the table names (absolute, or relative to assetsRoot).
    void mapTable(std::string prefix, std::map<std::string, std::filesystem::path, std::less<>> table);
    // One exact path → one file ("No1" → sprites/ranks/no1.svg).
    void mapExact(std::string path, std::filesystem::path file);

    // The file of an existing resource, or nullopt (logged once per path).
    std::optional<std::filesystem::path> resolve(std::string_view path) const;
    // The resource's bytes as text, or nullopt when it cannot be resolved or read.
    std::optional<std::string> readText(std::string_view path) const;

    const std::filesystem::path& assetsRoot() const { return root_; }

    // The assets folder: $RUNNER_ASSETS_DIR, else ./assets or ../share/runner/assets
    // next to the executable, else the source tree's assets folder.
    static std::filesystem::path locateAssets(const std::filesystem::path& executable);

private:
    struct FolderRule {
        std::string prefix;
        std::filesystem::path folder;
        std::string extension;
    };
    struct TableRule {
        std::string prefix;
        std::map<std::string, std::filesystem::path, std::less<>> table;
    };

    std::optional<std::filesystem::path> find(std::string_view path) const;
    std::filesystem::path absolute(const std::filesystem::path& file) const;
    void reportMissing(std::string_view path, std::string_view why) const;

    std::filesystem::path root_;
    std::vector<FolderRule> folders_;
    std::vector<TableRule> tables_;
    std::map<std::string, std::filesystem::path, std::less<>> exact_;
    mutable std::map<std::string, bool, std::less<>> reported_;
};

// True for a name a folder rule may turn into a file name.
bool isSafeResourceName(std::string_view name);

}  // namespace platform
