#pragma once
// Reading one level file: its bytes, the JSON (a parse fault becomes the line
// and column it happened at), and the format version.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/scene_file/load_error.h"

namespace platform::scene_file {

// The format version that every scene, kinds and pattern file carries as "version".
inline constexpr int sceneFileVersion = 1;

struct SceneFile {
    std::string name;  // as messages call it: the path given
    std::string text;
    nlohmann::json document;
};

// nullopt with `error` filled when the file cannot be read, is not JSON, nests
// deeper than any level file needs, is not an object, or has a "version" other
// than sceneFileVersion.
std::optional<SceneFile> readSceneFile(const std::filesystem::path& file, LoadError& error);
// The same for a text already in memory (tests, tools); `name` stands for the file.
std::optional<SceneFile> parseSceneText(std::string name, std::string text, LoadError& error);

}  // namespace platform::scene_file
