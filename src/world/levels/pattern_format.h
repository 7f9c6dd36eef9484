#pragma once
// The level files of a world, under assets/levels/<world>/. JSON, each with
// "version": 1. Files of another version, or malformed ones, are refused with
// the file and the line (load_error.h).
//
// A tile pattern (tile_*.json):
//
//   { "version": 1,
//     "pattern": { "name": "tile_bears", "components": [ { "type": "tileSpeed" } ],
//                  "children": [ { "kind": "ground", "position": [8, -8], "scale": [16, 1] },
//                                { "kind": "bear", "name": "bear", "position": [20, -6.9] } ] } }
//
// An object:
//   "name"        its name (default: its kind, else "object")
//   "kind"        a kind of the world's kinds.json, whose fields are this object's defaults
//   "position"    [x, y] relative to its parent (a copy's root: where it is placed)
//   "rotation"    degrees about z;  "scale": [x, y]
//   "tag", "layer" (0 to 31), "active" (false: built hidden)
//   "sprite"      a picture below assets/sprites ("forest/bear.svg");
//   "size"        its size in world units before the scale (default: the picture's own);
//   "sortingOrder", "color" ("#rrggbb" or "#rrggbbaa"), "flipX": the sprite renderer
//   "animator"    a controller path ("Animation/nut")
//   "rigidbody"   { "type": "dynamic" | "kinematic" | "static", "gravityScale", "mass",
//                   "freezeRotation", "freezeX", "freezeY", "linearDamping" }
//   "colliders"   [ { "shape": "box", "size": [w, h] } | { "shape": "circle", "radius": r }
//                   | { "shape": "capsule", "size": [w, h], "direction": "vertical", "enabled": false },
//                   each with optional "offset": [x, y], "trigger", "friction", "bounciness" ]
//   "sound"       a sound of the bank ("bear") or { "name", "loop", "volume", "playOnAwake" }
//   "components"  [ { "type": registered name, "settings": { ... } } ]
//   "settings"    { type: { ... } }: changes to the settings of a component of that type
//                 (from the kind or this object), key by key
//   "children"    [ objects ]
//   "repeat"      { "count": n, "step": [dx, dy] }: n copies, the k-th moved k steps,
//                 named "name", "name (1)", "name (2)" ...
//   "comment"     free text for whoever edits the file; ignored
// Against its kind, an object's own value of a field replaces the kind's, except
// "components" and "children" (the kind's come first, then the object's) and
// "settings" (merged). Any other key is an error, so a misspelt field never
// passes silently.
//
// The kinds of a world (kinds.json):
//   { "version": 1, "kinds": { "nut": { object fields }, "bear": { "kind": "hazard", ... } } }
// A kind may build on another kind; a cycle is an error.
//
// The world (world.json): world_levels.h.

// Every file carries "version": platform::scene_file::sceneFileVersion.
