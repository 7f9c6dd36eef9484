#include "platform/scene_file/object_builder.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/scene_file/object_reader.h"
#include "platform/ui/ui_template.h"

namespace platform::scene_file {
namespace {

void addComponents(platform::GameObject& object, const std::vector<ComponentSpec>& components,
                   const ObjectSpec& spec, const BuildContext& context) {
    for (const ComponentSpec& component : components) {
        try {
            if (component.prepared)
                component.prepared(object, context);
            else
                (*component.factory)(object, component.settings, context);
        } catch (const SettingsError& e) {
            throw SpecError(spec.path, component.type + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
            throw SpecError(spec.path, component.type + ": " + e.what());
        }
    }
}

// The rows of every template below `spec`, once each, so that their faults
// too come out at load.
void buildTemplates(platform::Scene& scene, const ObjectSpec& spec, platform::GameObject& holder,
                    const BuildContext& context) {
    if (spec.templateSpec) {
        buildObject(scene, *spec.templateSpec, &holder, context);
        buildTemplates(scene, *spec.templateSpec, holder, context);
    }
    for (const ObjectSpec& child : spec.children) buildTemplates(scene, child, holder, context);
}

}  // namespace

platform::GameObject& buildObject(platform::Scene& scene, const ObjectSpec& spec, platform::GameObject* parent,
                                  const BuildContext& context) {
    platform::GameObject& object = parent != nullptr ? scene.createObject(spec.name, *parent) : scene.createObject(spec.name);
    // Most objects keep the default tag and layer: no copy for them.
    if (object.tag() != spec.tag) object.setTag(spec.tag);
    if (object.layer() != spec.layer) object.setLayer(spec.layer);
    platform::Transform& transform = object.transform();
    transform.setLocalPosition({spec.position.x, spec.position.y, 0.0f});
    transform.setLocalRotation(spec.rotation);
    transform.setLocalScale({spec.scale.x, spec.scale.y, 1.0f});
    if (spec.templateSpec) {
        // Kept as a template, not built with the scene: each copy builds anew.
        object.addComponent<platform::ui::Template>().prefab = makePrefab(spec.templateSpec, context);
        object.setActive(false);
        return object;
    }
    addComponents(object, spec.engineParts, spec, context);
    for (const ObjectSpec& child : spec.children) buildObject(scene, child, &object, context);
    addComponents(object, spec.components, spec, context);
    if (!spec.active) object.setActive(false);
    return object;
}

platform::Prefab makePrefab(ObjectSpecPtr spec, const BuildContext& context) {
    std::string name = spec->name;
    BuildContext kept = context;
    // A copy binds its own actions as it is created; the build that made the
    // template is long over by then.
    kept.madeActions = nullptr;
    return platform::Prefab(std::move(name), [spec = std::move(spec), kept](platform::Scene& scene) -> platform::GameObject& {
        return buildObject(scene, *spec, nullptr, kept);
    });
}

void trialBuild(const ObjectSpec& spec, const BuildContext& context) {
    platform::Engine scratch(platform::Engine::Settings{.headless = true, .headlessFrameSeconds = 1.0 / 60.0, .seed = 1});
    std::optional<SpecError> failure;
    scratch.scenes().add("trial", [&](platform::Scene& scene) {
        // Hidden, so that no component of the trial copy is ever created.
        platform::GameObject& holder = scene.createObject("trial");
        holder.setActive(false);
        try {
            buildObject(scene, spec, &holder, context);
            buildTemplates(scene, spec, holder, context);
        } catch (const SpecError& e) {
            failure = e;
        }
    });
    scratch.scenes().load("trial");
    scratch.shutdown();
    if (failure) throw *failure;
}

}  // namespace platform::scene_file
