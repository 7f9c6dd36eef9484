/*
 * Reads a world folder into a WorldLevels and turns the result into scene objects, prefabs and
 * tile lengths. loadWorldLevels() parses world.json and passes it to a WorldReader, which works in
 * order of need: the plain fields, the kinds, the two pattern lists, then the fixed objects. The
 * first failure ends the load with an empty optional and the reason in the one LoadError that all
 * steps share. buildWorldObjects() runs later, on a WorldLevels that loaded completely.
 */
#include "world/levels/world_levels.h"

#include <algorithm>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_library.h"
#include "platform/scene_file/scene_file.h"
#include "platform/scene_file/object_builder.h"

namespace game::levels {

using namespace platform::scene_file;
namespace {

using nlohmann::json;

constexpr const char* worldFields[] = {"version", "scene", "music", "startXTile", "patterns",
                                       "firstStart", "startGround", "objects", "comment"};

bool fail(LoadError& error, const SceneFile& file, std::string_view key, std::string message) {
    error = LoadError{};
    error.file = file.name;
    error.line = key.empty() ? 0 : lineOfKey(file.text, key);
    error.message = std::move(message);
    return false;
}

// A pattern file name as the world file gives it: a plain name in the same folder.
bool isPlainFileName(const std::string& name) {
    // The name is appended to the world's folder, so separators are refused: "tile_bears.json"
    // passes, "../tile_bears.json" and "tile_bears.txt" do not.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != ".." && name.ends_with(".json");
}

// Reads one world file. It keeps references to its constructor arguments, so they must outlive it.
class WorldReader {
public:
    WorldReader(const std::filesystem::path& folder, const SceneFile& file, const ComponentRegistry& registry,
                const BuildContext& context, LoadError& error)
        : folder_(folder), file_(file), registry_(registry), context_(context), error_(error) {}

    std::optional<WorldLevels> read() {
        WorldLevels levels;
        levels.folder = folder_;
        const json& doc = file_.document;
        // Unknown keys are looked for first, so a misspelt "startXTile" is reported as the unknown
        // word at its own line and not as a missing field.
        for (const auto& [key, value] : doc.items())
            if (std::find(std::begin(worldFields), std::end(worldFields), key) == std::end(worldFields)) {
                fail(error_, file_, key, "unknown field \"" + key + "\"");
                return std::nullopt;
            }
        if (!text(doc, "scene", levels.scene) || !text(doc, "music", levels.music) ||
            !text(doc, "startGround", levels.startGround))
            return std::nullopt;
        const auto start = doc.find("startXTile");
        if (start == doc.end() || !start->is_number()) {
            fail(error_, file_, "startXTile", "\"startXTile\" must be a number");
            return std::nullopt;
        }
        levels.startXTile = start->get<float>();

        // Kinds first: the patterns and the fixed objects use them.
        const std::filesystem::path kindsFile = folder_ / "kinds.json";
        // A folder without this file keeps the default Kinds, but a file that exists and does not
        // load ends the whole load.
        if (std::filesystem::exists(kindsFile)) {
            std::optional<Kinds> kinds = loadKinds(kindsFile, error_);
            if (!kinds) return std::nullopt;
            levels.kinds = std::move(*kinds);
        }
        if (!patternList(doc, "patterns", levels.kinds, levels.patterns)) return std::nullopt;
        // Counted after loading, so a faulty file in the list is reported before a wrong length. A
        // name listed twice counts twice.
        if (levels.patterns.size() != patternCount) {
            fail(error_, file_, "patterns", "\"patterns\" must list exactly " + std::to_string(patternCount) + " files");
            return std::nullopt;
        }
        if (!patternList(doc, "firstStart", levels.kinds, levels.firstStart)) return std::nullopt;
        if (levels.firstStart.size() < 2) {
            fail(error_, file_, "firstStart", "\"firstStart\" must list the regular and the introductory pattern");
            return std::nullopt;
        }
        if (!objects(doc, levels)) return std::nullopt;
        return levels;
    }

private:
    // A missing key, a value of another type and an empty string all fail with the same message;
    // out is written only on success.
    bool text(const json& doc, const char* key, std::string& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_string() || it->get<std::string>().empty())
            return fail(error_, file_, key, "\"" + std::string(key) + "\" must be a text");
        out = it->get<std::string>();
        return true;
    }

    // Appends the listed patterns in list order. A name that repeats, in this list or in the other
    // one, is loaded once and its entries share one spec, which distinctPatterns() depends on.
    bool patternList(const json& doc, const char* key, const Kinds& kinds, std::vector<LoadedPattern>& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array())
            return fail(error_, file_, key, "\"" + std::string(key) + "\" must be a list of pattern files");
        for (const json& entry : *it) {
            if (!entry.is_string() || !isPlainFileName(entry.get<std::string>()))
                return fail(error_, file_, key,
                            "\"" + std::string(key) + "\": " + entry.dump() + " is not a .json file of this folder");
            const std::string name = entry.get<std::string>();
            auto cached = loaded_.find(name);
            if (cached == loaded_.end()) {
                std::optional<LoadedPattern> pattern = loadPattern(folder_ / name, kinds, registry_, context_, error_);
                if (!pattern) return false;  // error_ names the pattern file
                cached = loaded_.emplace(name, std::move(*pattern)).first;
            }
            out.push_back(cached->second);
        }
        return true;
    }

    bool objects(const json& doc, WorldLevels& levels) {
        const auto it = doc.find("objects");
        if (it == doc.end() || !it->is_array()) return fail(error_, file_, "objects", "\"objects\" must be a list");
        const ObjectReader reader(levels.kinds, registry_);
        bool startGroundFound = false;
        try {
            for (const json& entry : *it) {
                // An entry with "repeat" yields several specs, named "name", "name (1)" and so on,
                // so a startGround of "name" matches the first copy.
                for (ObjectSpec& spec : reader.read(entry, "")) {
                    trialBuild(spec, context_);
                    startGroundFound = startGroundFound || spec.name == levels.startGround;
                    // The move has to come last, because the trial build and the name comparison
                    // still read spec.
                    levels.objects.push_back(std::make_shared<const ObjectSpec>(std::move(spec)));
                }
            }
        } catch (const SpecError& e) {
            error_ = LoadError{};
            error_.file = file_.name;
            error_.objectPath = e.path;
            error_.message = e.what();
            return false;
        }
        if (!startGroundFound)
            return fail(error_, file_, "startGround",
                        "\"startGround\" names \"" + levels.startGround + "\", which is not among the objects");
        return true;
    }

    const std::filesystem::path& folder_;
    const SceneFile& file_;
    const ComponentRegistry& registry_;
    const BuildContext& context_;
    LoadError& error_;
    std::map<std::string, LoadedPattern> loaded_;
};

}  // namespace

// Compares spec pointers and not names, so entries that came from the same load count as one. The
// returned pointers lead into this object's own vectors and are valid only while those stay
// unchanged.
std::vector<const LoadedPattern*> WorldLevels::distinctPatterns() const {
    std::vector<const LoadedPattern*> distinct;
    auto add = [&](const LoadedPattern& p) {
        for (const LoadedPattern* seen : distinct)
            if (seen->spec == p.spec) return;
        distinct.push_back(&p);
    };
    for (const LoadedPattern& p : firstStart) add(p);
    // Index 0 is passed over, so patterns[0] is in the result only if firstStart or a later entry
    // shares its spec.
    for (std::size_t i = 1; i < patterns.size(); ++i) add(patterns[i]);
    return distinct;
}

std::optional<WorldLevels> loadWorldLevels(const std::filesystem::path& folder, const ComponentRegistry& registry,
                                           const BuildContext& context, LoadError& error) {
    const std::optional<SceneFile> file = readSceneFile(folder / "world.json", error);
    if (!file) return std::nullopt;
    WorldReader reader(folder, *file, registry, context, error);
    return reader.read();
}

WorldScene buildWorldObjects(platform::Scene& scene, const WorldLevels& levels, const BuildContext& context) {
    WorldScene placed;
    // Held until the function returns, so that all the world's objects are built within one scope.
    const platform::Scene::BuildScope together(scene);
    for (const ObjectSpecPtr& spec : levels.objects) {
        platform::GameObject& object = buildObject(scene, *spec, nullptr, context);
        placed.objects.emplace_back(object);
        // If several specs carry this name, the last one built becomes the start ground. The
        // loader has already made sure that at least one does.
        if (spec->name == levels.startGround) placed.startGround = object.ref();
    }
    return placed;
}

// Keeps order and duplicates: result i is the prefab of patterns[i].
std::vector<platform::Prefab> prefabsOf(const std::vector<LoadedPattern>& patterns) {
    std::vector<platform::Prefab> prefabs;
    prefabs.reserve(patterns.size());
    for (const LoadedPattern& p : patterns) prefabs.push_back(p.prefab);
    return prefabs;
}

// Takes the x of the first direct child tagged "tileEnd", so a marker at [30, 0] gives 30. Deeper
// descendants are not searched, the root's own scale is not applied, and a pattern without a
// marker gives an empty result.
std::optional<float> patternLength(const ObjectSpec& root) {
    for (const ObjectSpec& child : root.children)
        if (child.tag == "tileEnd") return child.position.x;
    return std::nullopt;
}

}  // namespace game::levels
