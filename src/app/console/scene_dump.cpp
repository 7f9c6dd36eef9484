#include "app/console/scene_dump.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace app::console {
namespace {

nlohmann::json describeObject(const platform::GameObject& object) {
    const platform::Vec3 position = object.transform().position();
    nlohmann::json entry = {
        {"name", object.name()},
        {"tag", object.tag()},
        {"position", {position.x, position.y, position.z}},
    };
    if (const platform::GameObject* parent = object.parent()) entry["parent"] = parent->name();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : object.components()) {
        components.push_back(component->typeName());
        // A hidden text is not on the screen: only working components speak.
        if (!component->isActiveAndEnabled()) continue;
        nlohmann::json fields = nlohmann::json::object();
        component->describe(fields);
        if (fields.is_object()) entry.update(fields);
    }
    entry["components"] = std::move(components);
    return entry;
}

}  // namespace

nlohmann::json dumpScene(const platform::Engine& engine) {
    const platform::Time& time = engine.time();
    nlohmann::json dump = {
        {"scene", engine.scenes().activeName()},
        {"index", engine.scenes().activeIndex()},
        {"timeScale", time.timeScale()},
        {"time", time.timeAsDouble()},
        {"frame", time.frameCount()},
    };
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& scene : engine.scenes().loaded()) {
        for (const auto& object : scene->objects()) {
            if (object->activeInHierarchy() && !object->destroyRequested()) objects.push_back(describeObject(*object));
        }
    }
    dump["objects"] = std::move(objects);
    return dump;
}

}  // namespace app::console
