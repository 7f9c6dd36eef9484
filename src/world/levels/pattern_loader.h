#pragma once
// Tile pattern files into Prefabs the tile stream places.
//
//   LoadError error;
//   auto kinds = loadKinds(dir / "kinds.json", error);          // nullopt: error.text()
//   auto pattern = loadPattern(dir / "tile_bears.json", *kinds, registry, context, error);
//   generator.TilePatterns.push_back(pattern->prefab);
//
// Nothing half-loaded ever comes back: a file is read, checked against the
// registry and built once on a trial copy before its Prefab exists.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/prefab.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/load_error.h"
#include "platform/scene_file/object_reader.h"
#include "platform/scene_file/object_spec.h"
#include "platform/scene_file/scene_file.h"

namespace game::levels {

// Tile patterns are scene-file objects; the levels speak of them in the scene file's own types.
using platform::scene_file::BuildContext;
using platform::scene_file::ComponentRegistry;
using platform::scene_file::Kinds;
using platform::scene_file::LoadError;
using platform::scene_file::ObjectSpec;
using platform::scene_file::ObjectSpecPtr;
using platform::scene_file::SceneFile;

struct LoadedPattern {
    std::string name;  // the root object's name
    ObjectSpecPtr spec;
    platform::Prefab prefab;
};

// A world's kinds file. A world without one has no kinds (an empty Kinds);
// pass the path only when the file is expected.
std::optional<Kinds> loadKinds(const std::filesystem::path& file, LoadError& error);
std::optional<Kinds> parseKinds(std::string name, std::string text, LoadError& error);

std::optional<LoadedPattern> loadPattern(const std::filesystem::path& file, const Kinds& kinds,
                                         const ComponentRegistry& registry, const BuildContext& context,
                                         LoadError& error);
std::optional<LoadedPattern> parsePattern(std::string name, std::string text, const Kinds& kinds,
                                          const ComponentRegistry& registry, const BuildContext& context,
                                          LoadError& error);

}  // namespace game::levels
