#pragma once
// Reads the objects of a level file into ObjectSpecs: kinds applied, repeats
// unrolled, engine fields turned into engine components, every component name
// looked up in the registry. Faults throw SpecError with the object path.

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/object_spec.h"

namespace platform::scene_file {

class SpecError : public std::runtime_error {
public:
    SpecError(std::string objectPath, const std::string& message)
        : std::runtime_error(message), path(std::move(objectPath)) {}
    std::string path;
};

// The kinds of a world, each already built up from the kinds it names.
class Kinds {
public:
    // Reads the "kinds" object of a kinds file; faults throw SpecError (path:
    // "kinds/<name>").
    static Kinds fromJson(const nlohmann::json& kinds);

    // The object fields of a kind; nullptr when there is no such kind.
    const nlohmann::json* find(const std::string& name) const;
    bool empty() const { return resolved_.empty(); }

private:
    const nlohmann::json& resolve(const std::string& name, const nlohmann::json& all, std::vector<std::string>& chain);
    std::map<std::string, nlohmann::json, std::less<>> resolved_;
};

// The fields of `over` laid on `base` (the rules of pattern_format.h).
nlohmann::json mergeObjectFields(const nlohmann::json& base, const nlohmann::json& over);

class ObjectReader {
public:
    ObjectReader(const Kinds& kinds, const ComponentRegistry& registry) : kinds_(kinds), registry_(registry) {}

    // One object of a file and everything below it; a "repeat" gives several.
    // `parentPath` is "" for a root.
    std::vector<ObjectSpec> read(const nlohmann::json& object, const std::string& parentPath) const;
    // A root object: exactly one (a root cannot repeat).
    ObjectSpec readRoot(const nlohmann::json& object, const std::string& fallbackName) const;

private:
    std::vector<ObjectSpec> read(const nlohmann::json& object, const std::string& parentPath,
                                 const std::string& segment) const;
    ObjectSpec readOne(const nlohmann::json& fields, std::string name, const std::string& path) const;
    void readEngineParts(const nlohmann::json& fields, ObjectSpec& spec) const;
    void readComponents(const nlohmann::json& fields, ObjectSpec& spec) const;
    void readUiParts(const nlohmann::json& fields, ObjectSpec& spec) const;
    void readUiWidgets(const nlohmann::json& fields, ObjectSpec& spec) const;
    ObjectSpec asTemplate(ObjectSpec spec) const;
    void readChildren(const nlohmann::json& fields, ObjectSpec& spec) const;
    ComponentSpec component(std::string type, nlohmann::json settings, const std::string& path) const;
    nlohmann::json withKind(const nlohmann::json& object, const std::string& path) const;

    const Kinds& kinds_;
    const ComponentRegistry& registry_;
};

}  // namespace platform::scene_file
