#pragma once
// Makes scene objects from ObjectSpecs, and tile patterns into Prefabs.
//
// Order per object (component_registry.h): name, tag, layer, transform, engine
// parts, children, components, and last the active flag, so a hidden object's
// components wait to be created until it is shown.

#include "platform/core/prefab.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/object_spec.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace platform::scene_file {

// The object and its subtree, under `parent` (nullptr: at the scene root), at
// its position relative to that parent. A factory's SettingsError comes out as
// a SpecError with the object's path.
platform::GameObject& buildObject(platform::Scene& scene, const ObjectSpec& spec, platform::GameObject* parent,
                                  const BuildContext& context);

// A template that builds the tree afresh for every copy. `context` is copied:
// the sprite library and sound bank it points to must outlive the Prefab.
platform::Prefab makePrefab(ObjectSpecPtr spec, const BuildContext& context);

// Builds the tree once on a hidden copy in a scratch engine of its own, so that
// the faults only a factory sees (a bad setting, a missing picture) surface
// while a file loads. Throws SpecError.
void trialBuild(const ObjectSpec& spec, const BuildContext& context);

}  // namespace platform::scene_file
