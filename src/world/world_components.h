#pragma once
// The world's components under the names the tile pattern files give them
// (their class names), each with the settings it reads:
//
//   tileSpeed, landMovement, nuts, jewel, magnetScript, tileEndCheck,
//   tileEndCheckDestroy, pendul, pendul1, pendul2, rhinoMovement,
//   destroyObstacle, stopBoat, unloadThis                      no settings
//   boatMovement, caveManMovement1 and every other hazard kind  "playSound"
//   fallingboatMovement                                         "playSound", "maxHeight"
//   eagleMOvement                                               "playSound", "theSpeed" (5)
//   scrollingBackground, scrollingBackground1                   "bgRend"
//
// "playSound" and "bgRend" name an object of the copy by path (absent: the
// component's own object) that carries the AudioSource or SpriteRenderer.
// repeatingBG and Spawner hold templates, which a pattern file cannot name:
// the scene builder fills them in code.

namespace platform::scene_file {
class ComponentRegistry;
}

namespace game {

void registerWorldComponents(platform::scene_file::ComponentRegistry& registry);

}  // namespace game
