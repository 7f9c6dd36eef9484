/*
 * Gives components their link to the rest of the engine and handles being switched on and off.
 * Most methods forward through owner_ to the object, its scene or the engine, so they need an
 * owner and cannot be used in a constructor. setEnabled decides whether a change takes effect now
 * or is only remembered, and callbacks run through invokeGuarded, whose failures end in the log
 * here.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

Component::~Component() {
    // Normally the scene has stopped the tasks already (onDestroy); this covers a
    // component that is torn down without that path.
    if (taskCount_ > 0 && owner_ != nullptr) engine().tasks().stopAll(this);
}

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake, after onDestroy or on a hidden object, only the flag changes and no callback
    // runs from here.
    if (!awakened_ || dead_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        scene().activate(*this);
    } else if (enabledCalled_) {
        // onDisable runs only to match an earlier onEnable. The flag is cleared first, so code
        // reached from onDisable already sees the component as disabled.
        enabledCalled_ = false;
        invokeGuarded(*this, "onDisable", [this] { onDisable(); });
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::describe(nlohmann::json& /*out*/) const {}

// typeid on *this gives the dynamic type, so a derived class is named without overriding this. The
// demangled name includes its namespaces.
std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates the text with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// A refused task is dropped on return without being handed to the scheduler, and the caller gets
// an empty handle. The component's own enabled flag is not checked, only whether it is dead or its
// object hidden.
TaskHandle Component::startTask(Task task) {
    if (dead_ || !owner_->activeInHierarchy()) {
        log::warning("a task of " + typeName() + " on \"" + owner_->name() +
                     "\" was not started: the object is hidden or destroyed");
        return {};
    }
    return engine().tasks().start(this, std::move(task));
}

bool Component::stopTask(TaskHandle handle) { return engine().tasks().stop(handle); }

void Component::stopAllTasks() { engine().tasks().stopAll(this); }

Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
SceneRegistry& Component::scenes() const { return engine().scenes(); }

GameObject* Component::find(std::string_view name) const { return engine().find(name); }
GameObject* Component::findWithTag(std::string_view tag) const { return engine().findWithTag(tag); }
std::vector<GameObject*> Component::findGameObjectsWithTag(std::string_view tag) const {
    return engine().findGameObjectsWithTag(tag);
}

Ref<GameObject> Component::instantiate(const Prefab& prefab, Vec3 position, float rotationDegrees) const {
    return scene().instantiate(prefab, position, rotationDegrees);
}

// Uses the scene of the object, not of this component, since the two may differ when several
// scenes are loaded.
void Component::destroy(GameObject& object, float delaySeconds) const { object.scene().destroy(object, delaySeconds); }

void Component::destroy(const Ref<GameObject>& object, float delaySeconds) const {
    // The handle is read once; if the object is already gone, nothing happens.
    if (GameObject* o = object.get()) o->scene().destroy(*o, delaySeconds);
}

void Component::destroy(Component& component) const { component.scene().destroy(component); }

// Called from inside the catch blocks of invokeGuarded. Being an ordinary function, it keeps the
// logging and GameObject headers out of component.h.
void reportCallbackFailure(const Component& component, const char* callbackName, const char* what) {
    log::error(component.typeName() + " on \"" + component.gameObject().name() + "\": " + callbackName +
               " failed: " + what);
}

}  // namespace platform
