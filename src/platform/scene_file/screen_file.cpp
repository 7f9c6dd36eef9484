/*
 * Turns a screen document into a list of root object specs, and builds those specs into a scene.
 * loadScreen and parseScreen differ only in where the text comes from; both end in screenOf, which
 * refuses unknown top-level fields, then reads and trial-builds each root. buildScreen later
 * builds the same specs in order, gathers the button actions made on the way and binds them once
 * the roots exist. A SpecError from either phase becomes a LoadError whose line is looked up in
 * the kept text.
 */
#include "platform/scene_file/screen_file.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene_file/button_action.h"
#include "platform/scene_file/object_builder.h"
#include "platform/scene_file/object_reader.h"
#include "platform/scene_file/scene_file.h"

namespace platform::scene_file {
namespace {

// error.file is left alone: it has been set before either caller gets here.
void fail(LoadError& error, const std::string& text, const SpecError& e) {
    error.objectPath = e.path;
    error.line = lineOfObject(text, e.path);
    error.message = e.what();
}

std::optional<LoadedScreen> screenOf(const SceneFile& file, const ComponentRegistry& registry,
                                     const BuildContext& context, LoadError& error) {
    for (const auto& [key, value] : file.document.items()) {
        if (key != "version" && key != "kinds" && key != "objects" && key != "comment") {
            error.line = lineOfKey(file.text, key);
            error.message = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    const auto objects = file.document.find("objects");
    if (objects == file.document.end() || !objects->is_array() || objects->empty()) {
        error.line = objects == file.document.end() ? 1 : lineOfKey(file.text, "objects");
        error.message = "\"objects\" must be a list of at least one object";
        return std::nullopt;
    }
    LoadedScreen screen{file.name, file.text, {}};
    try {
        Kinds kinds;
        if (const auto k = file.document.find("kinds"); k != file.document.end()) kinds = Kinds::fromJson(*k);
        const ObjectReader reader(kinds, registry);
        for (const nlohmann::json& root : *objects) {
            auto spec = std::make_shared<const ObjectSpec>(reader.readRoot(root, "object"));
            // The first fault ends the load, so a screen that is returned has had each of its
            // roots built once.
            trialBuild(*spec, context);
            screen.roots.push_back(std::move(spec));
        }
    } catch (const SpecError& e) {
        fail(error, file.text, e);
        return std::nullopt;
    }
    return screen;
}

}  // namespace

std::optional<LoadedScreen> loadScreen(const std::filesystem::path& path, const ComponentRegistry& registry,
                                       const BuildContext& context, LoadError& error) {
    const std::optional<SceneFile> file = readSceneFile(path, error);
    if (!file) return std::nullopt;
    return screenOf(*file, registry, context, error);
}

std::optional<LoadedScreen> parseScreen(std::string name, std::string text, const ComponentRegistry& registry,
                                        const BuildContext& context, LoadError& error) {
    const std::optional<SceneFile> file = parseSceneText(std::move(name), std::move(text), error);
    if (!file) return std::nullopt;
    return screenOf(*file, registry, context, error);
}

std::vector<platform::GameObject*> buildScreen(platform::Scene& scene, const LoadedScreen& screen,
                                               platform::GameObject* parent, BuildContext context, LoadError& error) {
    error = LoadError{};
    error.file = screen.file;
    std::vector<platform::GameObject*> made;
    std::vector<ButtonAction*> actions;
    // `context` is this function's own copy, so pointing it at a local list does not reach the
    // caller's context.
    context.madeActions = &actions;
    try {
        for (const ObjectSpecPtr& root : screen.roots) made.push_back(&buildObject(scene, *root, parent, context));
        // Binding waits for the last root because an action may name a component in a root built
        // after its button.
        bindActions(actions);
    } catch (const SpecError& e) {
        fail(error, screen.text, e);
        // `made` holds the roots finished before the fault; when binding fails, that is all of
        // them.
        for (platform::GameObject* root : made) scene.destroy(*root);
        return {};
    }
    return made;
}

}  // namespace platform::scene_file
