/*
 * Turns JSON, from disk or from memory, into a kinds table or a placeable pattern. The public
 * functions first parse into a SceneFile and then hand it to kindsOf() or patternOf(), so both
 * sources pass the same checks. A failure comes back as an empty optional with the details in the
 * caller's LoadError. Kinds have to be loaded before patterns, because a pattern's objects take
 * their defaults from them.
 */
#include "world/levels/pattern_loader.h"

#include "platform/scene_file/scene_file.h"
#include "platform/scene_file/object_builder.h"

namespace game::levels {

using namespace platform::scene_file;
namespace {

// The file's stem: the name a root without one gets.
std::string stemOf(const std::string& name) { return std::filesystem::path(name).stem().string(); }

// Stops at the first key outside the allowed list and reports its line. "comment" gets no special
// treatment here, so a caller that accepts it has to list it.
bool onlyKeys(const SceneFile& file, std::initializer_list<std::string_view> allowed, LoadError& error) {
    for (const auto& [key, value] : file.document.items()) {
        bool ok = false;
        for (std::string_view a : allowed) ok = ok || a == key;
        if (!ok) {
            error.line = lineOfKey(file.text, key);
            error.message = "unknown field \"" + key + "\"";
            return false;
        }
    }
    return true;
}

std::optional<Kinds> kindsOf(const SceneFile& file, LoadError& error) {
    if (!onlyKeys(file, {"version", "kinds", "comment"}, error)) return std::nullopt;
    const auto kinds = file.document.find("kinds");
    if (kinds == file.document.end()) {
        error.line = 1;
        error.message = "no \"kinds\"";
        return std::nullopt;
    }
    try {
        return Kinds::fromJson(*kinds);
    } catch (const SpecError& e) {
        // A SpecError gives the path of the object at fault rather than a line, so error.line is
        // not set on this route.
        error.objectPath = e.path;
        error.message = e.what();
        return std::nullopt;
    }
}

std::optional<LoadedPattern> patternOf(const SceneFile& file, const Kinds& kinds, const ComponentRegistry& registry,
                                       const BuildContext& context, LoadError& error) {
    if (!onlyKeys(file, {"version", "pattern", "comment"}, error)) return std::nullopt;
    const auto root = file.document.find("pattern");
    if (root == file.document.end()) {
        error.line = 1;
        error.message = "no \"pattern\"";
        return std::nullopt;
    }
    try {
        const ObjectReader reader(kinds, registry);
        // The spec is shared because the LoadedPattern and the prefab both receive it; copies of
        // the pattern keep pointing to the same spec.
        auto spec = std::make_shared<const ObjectSpec>(reader.readRoot(*root, stemOf(file.name)));
        // A spec that reads well may still fail to build. Trying it inside this block turns a
        // SpecError into a load error before the prefab is made.
        trialBuild(*spec, context);
        LoadedPattern loaded{spec->name, spec, makePrefab(spec, context)};
        return loaded;
    } catch (const SpecError& e) {
        error.objectPath = e.path;
        error.message = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<Kinds> parseKinds(std::string name, std::string text, LoadError& error) {
    const std::optional<SceneFile> file = parseSceneText(std::move(name), std::move(text), error);
    if (!file) return std::nullopt;
    return kindsOf(*file, error);
}

std::optional<Kinds> loadKinds(const std::filesystem::path& path, LoadError& error) {
    const std::optional<SceneFile> file = readSceneFile(path, error);
    if (!file) return std::nullopt;
    return kindsOf(*file, error);
}

std::optional<LoadedPattern> parsePattern(std::string name, std::string text, const Kinds& kinds,
                                          const ComponentRegistry& registry, const BuildContext& context,
                                          LoadError& error) {
    const std::optional<SceneFile> file = parseSceneText(std::move(name), std::move(text), error);
    if (!file) return std::nullopt;
    return patternOf(*file, kinds, registry, context, error);
}

std::optional<LoadedPattern> loadPattern(const std::filesystem::path& path, const Kinds& kinds,
                                         const ComponentRegistry& registry, const BuildContext& context,
                                         LoadError& error) {
    const std::optional<SceneFile> file = readSceneFile(path, error);
    if (!file) return std::nullopt;
    return patternOf(*file, kinds, registry, context, error);
}

}  // namespace game::levels
