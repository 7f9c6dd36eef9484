#pragma once
// A world's level data (assets/levels/<world>/world.json) and what a run scene
// builds from it.
//
//   { "version": 1,
//     "scene": "mainJungle",
//     "music": "music_forest",
//     "startXTile": 12,
//     "patterns": [ six pattern files; slot 0 is replaced at every run start ],
//     "firstStart": [ the regular occupant of slot 0, the introductory pattern ],
//     "startGround": "startGroundMain",
//     "objects": [ the fixed objects of the run scene: the two end checks, the
//                  activation zones, the death zones, the start ground, the
//                  backgrounds (object format: pattern_format.h) ] }
//
// The run scene's builder loads it, builds the fixed objects, and hands the
// patterns to the tile stream:
//
//   LoadError error;
//   auto levels = loadWorldLevels(assets / "levels/forest", registry, context, error);
//   if (!levels) { log::error(error.text()); ... }
//   const WorldScene placed = buildWorldObjects(scene, *levels, context);
//   generator.TilePatterns = prefabsOf(levels->patterns);
//   generator.TilePatternsFirstSTart = prefabsOf(levels->firstStart);
//   generator.startXTile = levels->startXTile;
//   generator.startGroundMain = placed.startGround;

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/load_error.h"
#include "platform/scene_file/object_reader.h"
#include "world/levels/pattern_loader.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace game::levels {

// The tile stream's rule counts on exactly six patterns (the used list is
// cleared at six; the no-repeat step wraps from 5 to 1).
inline constexpr std::size_t patternCount = 6;
// The tile stream places every pattern at this height (its root's world y).
inline constexpr float patternRootY = 5.281113f;

struct WorldLevels {
    std::filesystem::path folder;
    std::string scene;   // the run scene ("mainJungle")
    std::string music;   // the sound of the bank that plays through the run
    float startXTile = 0.0f;
    std::vector<LoadedPattern> patterns;    // patternCount
    std::vector<LoadedPattern> firstStart;  // [0] regular slot-0 occupant, [1] introductory
    std::string startGround;                // name of the fixed object that is startGroundMain
    std::vector<ObjectSpecPtr> objects;     // the fixed objects
    Kinds kinds;

    // Every distinct pattern once (slot 0 and firstStart[0] are usually the same file).
    std::vector<const LoadedPattern*> distinctPatterns() const;
};

std::optional<WorldLevels> loadWorldLevels(const std::filesystem::path& folder, const ComponentRegistry& registry,
                                           const BuildContext& context, LoadError& error);

struct WorldScene {
    platform::Ref<platform::GameObject> startGround;
    std::vector<platform::Ref<platform::GameObject>> objects;
};

// Builds the fixed objects at the scene root, at the positions of the file.
WorldScene buildWorldObjects(platform::Scene& scene, const WorldLevels& levels, const BuildContext& context);

std::vector<platform::Prefab> prefabsOf(const std::vector<LoadedPattern>& patterns);

// A pattern's length: the x of its end marker (the child tagged "tileEnd"),
// or nothing for a pattern without one.
std::optional<float> patternLength(const ObjectSpec& root);

}  // namespace game::levels
