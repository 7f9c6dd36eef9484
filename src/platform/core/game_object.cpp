/*
 * Carries changes of the active state, and contacts, from a scene object to its components.
 * setActive records the object's own flag; refreshActive combines it with the parent's effective
 * flag, then walks components and children, leaving the callbacks to the scene's activate and
 * deactivate. Callbacks may change the object in the middle of a walk, so the component loops fix
 * their count first and recheck the state at each step.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

GameObject::GameObject(Key, Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Defined here because the header only declares Component, and destroying the unique_ptrs in
// components_ needs the full type.
GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

GameObject* GameObject::parent() const {
    return transform_.parent_ != nullptr ? &transform_.parent_->gameObject() : nullptr;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("setLayer: layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0..31; kept " +
                   std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

// Under a hidden parent this changes activeSelf_ alone: refreshActive finds the effective state
// still false and fires nothing.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // One scope for the whole subtree: components shown for the first time get
    // their awake and onEnable, all of them, before any of their start.
    Scene::BuildScope scope(*scene_);
    refreshActive();
}

void GameObject::refreshActive() {
    const GameObject* up = parent();
    const bool shouldBeActive = activeSelf_ && (up == nullptr || up->activeInHierarchy_);
    if (shouldBeActive == activeInHierarchy_) return;
    // Set before the callbacks run, since the children below read it as their parent's state.
    activeInHierarchy_ = shouldBeActive;

    // Callbacks may add components or re-parent children: walk copies and stop at
    // the first change of this object's own state.
    const std::size_t componentCount = components_.size();
    // Components added by a callback lie past componentCount and are skipped; attach has already
    // registered them with the scene.
    for (std::size_t i = 0; i < componentCount && i < components_.size(); ++i) {
        if (activeInHierarchy_ != shouldBeActive) return;
        Component& c = *components_[i];
        if (shouldBeActive)
            scene_->activate(c);
        else
            scene_->deactivate(c);
    }
    const std::vector<Transform*> children = transform_.children();
    // A child that a callback moved to another parent is skipped.
    for (Transform* child : children)
        if (child->parent_ == &transform_) child->gameObject().refreshActive();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    // The component needs its owner and its place in the list before registerComponent, which may
    // run its created callbacks at once.
    components_.push_back(std::move(component));
    scene_->registerComponent(c);
}

void GameObject::dispatchContact(ContactEvent event, const Contact& contact) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        // An earlier component's callback may have hidden the object; the rest then miss this
        // contact.
        if (!activeInHierarchy_) return;
        Component& c = *components_[i];
        if (!c.awakened_ || c.dead_) continue;
        switch (event) {
            case ContactEvent::triggerEnter:
                invokeGuarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(contact); });
                break;
            case ContactEvent::triggerExit:
                invokeGuarded(c, "onTriggerExit", [&] { c.onTriggerExit(contact); });
                break;
            case ContactEvent::collisionEnter:
                invokeGuarded(c, "onCollisionEnter", [&] { c.onCollisionEnter(contact); });
                break;
            case ContactEvent::collisionExit:
                invokeGuarded(c, "onCollisionExit", [&] { c.onCollisionExit(contact); });
                break;
        }
    }
}

}  // namespace platform
