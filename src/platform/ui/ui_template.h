#pragma once
// Row templates: a hidden object in a container that stands for the rows to
// come (a leaderboard row, a list entry). The object carries its Prefab in a
// Template component; copyTemplate builds a fresh copy into the container, so
// every reference inside a row points into that row.

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace platform::ui {

class Template : public Component {
public:
    Prefab prefab;

    std::string typeName() const override { return "Template"; }
};

// A new copy of the template object's Prefab as the last child of `container`.
// Empty (logged) when the object carries no Template with a Prefab.
Ref<GameObject> copyTemplate(const GameObject& templateObject, GameObject& container);

}  // namespace platform::ui
