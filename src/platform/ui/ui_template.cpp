/*
 * Finds the prefab a template object carries and instantiates it under a container, in the
 * container's own scene.
 */
#include "platform/ui/ui_template.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform::ui {

Ref<GameObject> copyTemplate(const GameObject& templateObject, GameObject& container) {
    const Template* source = templateObject.getComponent<Template>();
    // A Template whose prefab was not set is refused as well.
    if (source == nullptr || !source->prefab) {
        log::error("ui: \"" + templateObject.name() + "\" is not a row template (no Template with a prefab)");
        return {};
    }
    return container.scene().instantiate(source->prefab, container);
}

}  // namespace platform::ui
