#pragma once
// Where the game's art lives and which of it these tests look at: every SVG under
// assets/sprites (the engine's own test pictures included, since the game ships
// them too) and every controller under assets/animation.

#include <filesystem>
#include <string>
#include <vector>

namespace art_test {

std::filesystem::path assetsDir();
std::filesystem::path spritesDir();
std::filesystem::path animationDir();
// A folder under the build tree for what the tests write (the contact sheet).
std::filesystem::path outputDir();

// Paths below assets/sprites with '/' separators ("characters/fox/run_0.svg"), sorted.
std::vector<std::string> spritePaths();
// Controller files under assets/animation, sorted by name.
std::vector<std::filesystem::path> controllerFiles();

// The file's whole text ("" if it cannot be read).
std::string readFile(const std::filesystem::path& file);

}  // namespace art_test
