#pragma once
// The forest behind the screens outside the runs, the main page and the hub:
// its sky with clouds drifting over it, the near trees' trunks with their
// crowns swaying over them, and (on the main page) a strip of turf along the
// bottom, edge to edge of the widest screen. The hub's screen file names the
// same layers and asks for their moving parts by component ("DriftingClouds",
// "SwayingCrowns"), and for its chosen runner's idle ("RunnerIdle").

#include <functional>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/scene_file/component_registry.h"
#include "scenes/run_scene_art.h"

namespace scenes {

// Under `canvas` (the screen's safe area); the turf's top `grassTop` reference
// pixels below the screen's top edge.
void buildForestBackdrop(const run_scene::RunArt& art, platform::GameObject& canvas, float grassTop);

using SpriteLookup = std::function<platform::render::SpriteRef(std::string_view)>;
// The clouds, as children of the sky layer (2400 x 1000 art drawn at the
// layer object's size), and the crowns, as children of the trunks layer.
void addDriftingClouds(platform::GameObject& sky, const SpriteLookup& sprite);
void addSwayingCrowns(platform::GameObject& trunks, const SpriteLookup& sprite);

// "DriftingClouds", "SwayingCrowns" and "RunnerIdle" (settings: "blinks", the
// runners' eyes-shut pictures in the strip's order) for screen files.
void registerBackdropComponents(platform::scene_file::ComponentRegistry& registry);

}  // namespace scenes
