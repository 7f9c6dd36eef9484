#pragma once
// Loading a screen file (screen_format.h) and building it into a scene.
//
//   LoadError error;
//   auto screen = loadScreen("assets/scenes/run/panels.json", registry, context, error);
//   if (!screen) log::error(error.text());
//   else if (!buildScreen(scene, *screen, &canvas, context, error)) log::error(error.text());

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/load_error.h"
#include "platform/scene_file/object_spec.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace platform::scene_file {

struct LoadedScreen {
    std::string file;
    std::string text;  // kept for the lines of errors found while building
    std::vector<ObjectSpecPtr> roots;
};

// Read, checked and trial-built. nullopt with `error` filled. The registry
// and the operation table of every build must outlive the description (a
// button keeps the operation it found in the table).
std::optional<LoadedScreen> loadScreen(const std::filesystem::path& file, const ComponentRegistry& registry,
                                       const BuildContext& context, LoadError& error);
std::optional<LoadedScreen> parseScreen(std::string name, std::string text, const ComponentRegistry& registry,
                                        const BuildContext& context, LoadError& error);

// Builds every root under `parent` (nullptr: at the scene's root) and binds the
// buttons' actions to the scene's components. The roots made, in order; on a
// failure (logged by the caller from `error`) the objects made so far are
// destroyed and the list is empty.
std::vector<platform::GameObject*> buildScreen(platform::Scene& scene, const LoadedScreen& screen,
                                               platform::GameObject* parent, BuildContext context, LoadError& error);

}  // namespace platform::scene_file
