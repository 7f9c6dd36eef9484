#pragma once
// A scene object: name, tag, physics layer, active flag, transform, components.
//
// Objects are made by their Scene (Scene::createObject, Scene::instantiate) and
// owned by it. Hiding an object (setActive(false)) stops the callbacks of its
// components and of its whole subtree: onDisable fires for each enabled one and
// their tasks stop; showing it again fires onEnable (and the created callbacks
// of components that never ran, awake then start).

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class Component;
class Engine;
class Scene;

class GameObject : public Referable {
public:
    // Only a Scene can make the key, so only a Scene makes objects.
    class Key {
        friend class Scene;
        Key() = default;
    };
    GameObject(Key, Scene& scene, std::string name);
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }  // "Untagged" by default
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers run from 0 to 31; anything else is refused with a logged error.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Adds a component. Its created callbacks (awake, then onEnable, then start)
    // run at once when the object is active, or, while a scene builder or a prefab
    // is filling the object, as soon as that builder returns, so the builder can
    // set the component's fields first. It is updated from the next frame.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The component of exactly type T (not one derived from it), or nullptr:
    // one comparison of types per component, several times cheaper than
    // getComponent's cast. The game is linked statically, so a type has one
    // type_info and comparing addresses is enough.
    template <class T>
    T* getExactComponent() const {
        for (const auto& c : components_) {
            const Component& each = *c;
            if (&typeid(each) == &typeid(T)) return static_cast<T*>(c.get());
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // This object first, then its descendants depth first; inactive objects are
    // skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Ref<GameObject> ref() { return Ref<GameObject>(*this); }

    // True from the moment a destroy was requested until the end of the frame,
    // when the object is really removed (its Refs then read as empty).
    bool destroyRequested() const { return destroyRequested_; }

    // Delivers a contact to every component of this object that has been created
    // (the physics layer calls this after its step). Disabled components hear it
    // too; inactive objects have no contacts.
    void dispatchContact(ContactEvent event, const Contact& contact);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (const Transform* child : transform_.children())
            child->gameObject().collectInChildren(found, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and fires the callbacks of
    // what changed.
    void refreshActive();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool removing_ = false;    // being destroyed at this end of frame
    double destroyAt_ = -1.0;  // game clock of a delayed destroy, < 0: none
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
