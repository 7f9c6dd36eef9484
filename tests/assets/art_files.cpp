/*
 * Finds the game's art below the source folder named by a build macro, lists sprites and
 * controllers in a fixed order, and reads files as raw bytes.
 */
#include "art_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace art_test {

namespace fs = std::filesystem;

fs::path assetsDir() { return fs::path(RUNNER_SOURCE_DIR) / "assets"; }
fs::path spritesDir() { return assetsDir() / "sprites"; }
fs::path animationDir() { return assetsDir() / "animation"; }

fs::path outputDir() {
    const fs::path dir = fs::path(RUNNER_BINARY_DIR) / "test-output" / "assets";
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> spritePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(spritesDir())) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            paths.push_back(entry.path().lexically_relative(spritesDir()).generic_string());
        }
    }
    // Directory iteration has no guaranteed order; sorting keeps each sprite in the same contact
    // sheet cell from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<fs::path> controllerFiles() {
    std::vector<fs::path> files;
    // Looks at the folder itself only, while the sprite search also goes into subfolders.
    for (const auto& entry : fs::directory_iterator(animationDir())) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& file) {
    // A failed open is not reported; the result is then an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace art_test
