/*
 * Turns resource paths into files through registered rules, and reads those files as text. A
 * lookup tries the exact paths, then the tables, then the folders, and the first table or folder
 * whose prefix matches settles the answer even when it finds nothing. Registration order therefore
 * matters: a longer prefix must come before a shorter one that it starts with. readText relies on
 * resolve, which calls find and then checks the disk.
 */
#include "platform/resources/resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace platform {

namespace fs = std::filesystem;

bool isSafeResourceName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.' || name.front() == ' ') return false;
    for (const char c : name) {
        // Slashes, colons and non-ASCII bytes fail this test, so a name stays a single path
        // component; an accented name needs a table or an exact rule.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return name.find("..") == std::string_view::npos;
}

Resources::Resources(fs::path assetsRoot) : root_(std::move(assetsRoot)) {}

void Resources::mapFolder(std::string prefix, fs::path folder, std::string extension) {
    folders_.push_back({std::move(prefix), std::move(folder), std::move(extension)});
}

void Resources::mapTable(std::string prefix, std::map<std::string, fs::path, std::less<>> table) {
    tables_.push_back({std::move(prefix), std::move(table)});
}

void Resources::mapExact(std::string path, fs::path file) { exact_[std::move(path)] = std::move(file); }

fs::path Resources::absolute(const fs::path& file) const { return file.is_absolute() ? file : root_ / file; }

std::optional<fs::path> Resources::find(std::string_view path) const {
    if (auto it = exact_.find(path); it != exact_.end()) return absolute(it->second);
    for (const TableRule& rule : tables_) {
        if (!path.starts_with(rule.prefix)) continue;
        if (auto it = rule.table.find(path.substr(rule.prefix.size())); it != rule.table.end())
            return absolute(it->second);
        // The prefix has claimed the path, so later tables and the folder rules are not tried.
        return std::nullopt;
    }
    for (const FolderRule& rule : folders_) {
        if (!path.starts_with(rule.prefix)) continue;
        const std::string_view name = path.substr(rule.prefix.size());
        if (!isSafeResourceName(name)) return std::nullopt;
        // The extension is appended as plain text, so it must bring its own dot.
        return absolute(rule.folder) / (std::string(name) + rule.extension);
    }
    return std::nullopt;
}

void Resources::reportMissing(std::string_view path, std::string_view why) const {
    // Only the first failure of a path is logged; a later one with a different reason stays
    // silent.
    auto [it, first] = reported_.try_emplace(std::string(path), true);
    if (first) log::warning("resources: \"" + std::string(path) + "\" " + std::string(why));
}

std::optional<fs::path> Resources::resolve(std::string_view path) const {
    const std::optional<fs::path> file = find(path);
    if (!file) {
        reportMissing(path, "has no resource");
        return std::nullopt;
    }
    std::error_code error;
    // The error_code overload keeps a file system error from throwing; it counts as a missing
    // file.
    if (!fs::is_regular_file(*file, error)) {
        reportMissing(path, "is missing its file " + file->string());
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> Resources::readText(std::string_view path) const {
    const std::optional<fs::path> file = resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        reportMissing(path, "cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the failbit of text, but str() still gives an empty string, so it is not
    // reported as unreadable.
    text << in.rdbuf();
    return text.str();
}

fs::path Resources::locateAssets(const fs::path& executable) {
    // An empty variable counts as unset; any other value is returned without checking that the
    // folder exists.
    if (const char* env = std::getenv("RUNNER_ASSETS_DIR"); env != nullptr && *env != '\0') return env;
    std::error_code error;
    const fs::path exeDir = fs::weakly_canonical(executable, error).parent_path();
    for (const fs::path& candidate : {exeDir / "assets", exeDir / ".." / "share" / "runner" / "assets"})
        if (fs::is_directory(candidate, error)) return candidate;
#ifdef RUNNER_SOURCE_ASSETS
    return RUNNER_SOURCE_ASSETS;
#else
    return exeDir / "assets";
#endif
}

}  // namespace platform
