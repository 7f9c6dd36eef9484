#pragma once
// A tile pattern (or a fixed object of a run scene) as read from its file and
// checked: the tree of objects with every component resolved to its factory.
// Building a copy from it never parses again.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/vec.h"
#include "platform/scene_file/component_registry.h"

namespace platform::scene_file {

struct ComponentSpec {
    std::string type;  // the registered name ("SpriteRenderer", "batMovement")
    nlohmann::json settings = nlohmann::json::object();
    const ComponentFactory* factory = nullptr;
    // Set instead of the factory for a component read once at load.
    PreparedComponent prepared;
};

struct ObjectSpec {
    std::string name;
    std::string path;  // "tile_bears/Ground 2/bear", for messages
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    platform::Vec2 position;
    float rotation = 0.0f;  // degrees about z
    platform::Vec2 scale{1.0f, 1.0f};
    // Built before the children: sprite renderer, animator, rigid body,
    // colliders, sound (the object's own fields).
    std::vector<ComponentSpec> engineParts;
    std::vector<ObjectSpec> children;
    // Built after the children, in the order of the file (the UI widgets that
    // point into the children come first).
    std::vector<ComponentSpec> components;
    // A row template: what each copy builds. The object itself is built
    // hidden and empty, carrying the template (platform/ui/ui_template.h).
    std::shared_ptr<const ObjectSpec> templateSpec;
};

using ObjectSpecPtr = std::shared_ptr<const ObjectSpec>;

}  // namespace platform::scene_file
