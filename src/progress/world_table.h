#pragma once
// The five worlds, in the order of "selectedworld": everything that names a
// world (its run scene, its level and art folders, its music, its unlock keys,
// its price, the hub's tile and start handler, the results' restart) is read
// from this one table, so a world is added or renamed in one place.
//
//   world  name      scene         build  price  best distance  restart operation
//   0      forest    "mainJungle"  2      free   -              restartScene
//   1      beach     "beach"       3      500    -              restartBeachScene
//   2      cave      "cave"        4      1000   -              restartCaveScene
//   3      pharaoh   "pharaoh"     5      5000   400            restartPharaohScene
//   4      ice       "ice"         6      10000  600            restartIceScene
//
// ("main" is build index 0 and the hub "start" 1.) The forest is always open:
// it has no unlock keys, no server field and no hub tile.

#include <array>
#include <string_view>

namespace progress {

// A stored flag in its guest and account form ("world1" / "world1online").
struct UnlockKeys {
    std::string_view guest;
    std::string_view account;
};

struct WorldEntry {
    int index;                   // its place in the table, the value of "selectedworld"
    std::string_view name;       // the world's own name: "forest"
    std::string_view scene;      // the run scene it plays in: "mainJungle"
    int buildIndex;              // the run scene's build index
    std::string_view levelFolder;  // its tile patterns, below assets/levels/
    std::string_view artFolder;    // its pictures, below assets/sprites/
    std::string_view music;        // the run's tune, a sound of assets/sounds/effects.json
    UnlockKeys unlock;             // empty for the forest, which is always open
    std::string_view serverField;  // the account record's field of the unlock: "adventure1"
    int price;                     // in points; 0 for the forest
    int bestDistanceNeeded;        // metres of best distance the purchase also asks; 0: none
    std::string_view titleText;    // text identifier of the world's name on buttons
    std::string_view hubButton;    // the hub's tile: "beachButton"; empty for the forest
    std::string_view hubUnlockedImage;  // the tile's picture once unlocked: "beachUnlocked"
    std::string_view hubStartOperation; // the hub's start handler of the world: "goToBeach"
    std::string_view restartOperation;  // the results' restart of its run: "restartBeachScene"
};

inline constexpr std::array<WorldEntry, 5> worlds{{
    {0, "forest", "mainJungle", 2, "forest", "forest", "music_forest", {"", ""}, "", 0, 0,
     "worldForest", "", "", "goToForst", "restartScene"},
    {1, "beach", "beach", 3, "beach", "beach", "music_beach", {"world1", "world1online"}, "adventure1", 500, 0,
     "worldBeach", "beachButton", "beachUnlocked", "goToBeach", "restartBeachScene"},
    {2, "cave", "cave", 4, "cave", "cave", "music_cave", {"world2", "world2online"}, "adventure2", 1000, 0,
     "worldCave", "caveButton", "caveUnlocked", "goToCave", "restartCaveScene"},
    {3, "pharaoh", "pharaoh", 5, "pharaoh", "pharaoh", "music_pharaoh", {"world3", "world3online"}, "adventure3", 5000,
     400, "worldPharaoh", "pharaohButton", "pharaohUnlocked", "goToPharaoh", "restartPharaohScene"},
    {4, "ice", "ice", 6, "ice", "ice", "music_ice", {"world4", "world4online"}, "adventure4", 10000, 600,
     "worldIce", "IceButton", "IceUnlocked", "goToIce", "restartIceScene"},
}};

inline constexpr int worldCount = static_cast<int>(worlds.size());
// The world every run falls back to: the forest, always open.
inline constexpr const WorldEntry& firstWorld = worlds[0];

// The world at `index`, or nullptr outside 0..4.
constexpr const WorldEntry* worldAt(int index) {
    return index >= 0 && index < worldCount ? &worlds[static_cast<std::size_t>(index)] : nullptr;
}

// The world whose run scene is `scene`, or nullptr ("start", "runLab", ...).
constexpr const WorldEntry* worldOfScene(std::string_view scene) {
    for (const WorldEntry& world : worlds)
        if (world.scene == scene) return &world;
    return nullptr;
}

}  // namespace progress
