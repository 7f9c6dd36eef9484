/*
 * Carries a scene's objects and components from creation to freed memory. A new component enters
 * joining_ and gets its created callbacks at once, or when the outermost BuildScope ends;
 * joinNewComponents then moves it into updateOrder_, which the two update phases walk. Destroy
 * calls just queue a request: collectDueDestroys adds the delayed ones whose time has come, and
 * processDestroys runs the ending callbacks before it frees anything. The queues hold Refs, which
 * read as empty once their target is gone, but updateOrder_ and joining_ hold raw pointers, so
 * dead components must leave those two lists before their memory is freed.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// Destruction can cause destruction (an onDestroy that destroys another object);
// those run in the same end of frame, up to this many rounds.
constexpr int maxDestroyRounds = 16;

// Lists a parent ahead of its children, so when a tree is destroyed the parent's components end
// first.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) collectSubtree(child->gameObject(), out);
}

}  // namespace

Scene::Scene(Key, Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // The registry ends every component first (unloadEverything); what is left
    // here is only memory.
    updateOrder_.clear();
    joining_.clear();
    objects_.clear();
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

// Scopes nest by counting. A positioned instantiate called on its own opens depth 1 and the plain
// instantiate inside it depth 2; the inner end returns to 1 and flushes nothing, the outer end
// reaches 0 and runs the callbacks.
Scene::BuildScope::~BuildScope() {
    if (--scene_.buildDepth_ == 0) scene_.flushCreated();
}

// The returned reference survives later growth of objects_, because the vector holds owning
// pointers and the objects themselves do not move.
GameObject& Scene::createObject(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name)));
    return *objects_.back();
}

GameObject& Scene::createObject(std::string name, GameObject& parent) {
    GameObject& object = createObject(std::move(name));
    object.transform().setParent(&parent.transform(), false);
    return object;
}

Ref<GameObject> Scene::instantiate(const Prefab& prefab) {
    if (!prefab) {
        log::error("instantiate: the template is empty");
        return {};
    }
    // Declared outside the scope so that it is still there to return after the scope's end has run
    // the created callbacks. If the builder throws, it stays empty, and the scope still closes and
    // flushes the components made up to then.
    Ref<GameObject> made;
    {
        BuildScope scope(*this);
        try {
            GameObject& root = (*prefab.builder_)(*this);
            if (&root.scene() != this) {
                log::error("instantiate: the builder of \"" + prefab.name() + "\" made its root in another scene");
                return {};
            }
            made = root;
        } catch (const std::exception& e) {
            log::error("instantiate: the builder of \"" + prefab.name() + "\" failed: " + e.what());
        }
    }
    return made;
}

Ref<GameObject> Scene::instantiate(const Prefab& prefab, Vec3 position, float rotationDegrees) {
    // The root is placed before the copy's created callbacks run, as a copy appears
    // where it is put.
    Ref<GameObject> made;
    {
        // Keeps the depth above 0 after the nested instantiate has closed its own scope; without
        // it awake and start would run before the position and rotation are set.
        BuildScope scope(*this);
        made = instantiate(prefab);
        if (GameObject* root = made.get()) {
            root->transform().setPosition(position);
            root->transform().setRotation(rotationDegrees);
        }
    }
    return made;
}

Ref<GameObject> Scene::instantiate(const Prefab& prefab, GameObject& parent) {
    Ref<GameObject> made;
    {
        // Held for the same reason as in the positioned overload: the callbacks must find the copy
        // already under its parent.
        BuildScope scope(*this);
        made = instantiate(prefab);
        if (GameObject* root = made.get()) root->transform().setParent(&parent.transform(), false);
    }
    return made;
}

// Requests belong in the queues of the scene that owns the object, so a call on another scene is
// passed on to the owner.
void Scene::destroy(GameObject& object, float delaySeconds) {
    if (&object.scene() != this) {
        object.scene().destroy(object, delaySeconds);
        return;
    }
    // Written as a negated comparison so that a NaN delay, like zero or a negative one, means the
    // end of this frame.
    if (!(delaySeconds > 0.0f)) {
        requestDestroy(object);
        return;
    }
    // A negative destroyAt_ means no delay is set, so the object is listed just once and later
    // requests can only move its time forward. With the clock at 10, a delay of 5 stores 15; at
    // 11, a delay of 2 gives 13 and replaces it; a further request for 20 changes nothing.
    const double due = engine_->time().timeAsDouble() + static_cast<double>(delaySeconds);
    if (object.destroyAt_ < 0.0) delayedDestroys_.emplace_back(object);
    if (object.destroyAt_ < 0.0 || due < object.destroyAt_) object.destroyAt_ = due;
}

// The flag stops a second request from queueing the component twice. Until processDestroys ends
// it, the component is not dead and goes on receiving updates.
void Scene::destroy(Component& component) {
    if (component.destroyRequested_ || component.dead_) return;
    component.destroyRequested_ = true;
    componentDestroyQueue_.emplace_back(component);
}

// Flags and queues the named object alone; its subtree is gathered in processDestroys, so children
// attached later in the frame are included.
void Scene::requestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(object);
}

// One leading '/' is dropped before the search, so "/Door" is looked up like "Door", at any depth
// and in creation order. "/Room/Door/Knob" splits into the root "Room" and the rest "Door/Knob".
// Objects being removed are passed over, which matters to callbacks that search while a destroy is
// under way.
GameObject* Scene::find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& object : objects_)
            if (object->activeInHierarchy_ && !object->removing_ && object->name_ == path) return object.get();
        return nullptr;
    }
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    for (const auto& object : objects_) {
        if (object->parent() != nullptr || object->removing_ || object->name_ != rootName) continue;
        Transform* found = object->transform().find(rest);
        // A root that has the right name but no active match does not end the search; another root
        // may share the name.
        if (found != nullptr && found->gameObject().activeInHierarchy_) return &found->gameObject();
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& object : objects_)
        if (object->activeInHierarchy_ && !object->removing_ && object->tag_ == tag) return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_)
        if (object->activeInHierarchy_ && !object->removing_ && object->tag_ == tag) found.push_back(object.get());
    return found;
}

// Unlike the find methods, this includes inactive roots.
std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object->parent() == nullptr && !object->removing_) roots.push_back(object.get());
    return roots;
}

// ---- component life ----

void Scene::registerComponent(Component& component) {
    // Listed before any callback runs, so a component whose awake creates others stands ahead of
    // them in the update order.
    joining_.push_back(&component);
    component.joined_ = true;
    if (buildDepth_ > 0)
        pendingCreate_.emplace_back(component);
    else
        createNow(component);
}

// With an inactive owner nothing happens and awakened_ stays false, so a later activate can come
// back here. The flag is set before awake so that an activation from inside awake cannot run it a
// second time. A disabled component still gets awake; activate then holds back onEnable and start.
void Scene::createNow(Component& c) {
    if (c.dead_ || c.awakened_ || !c.owner_->activeInHierarchy_) return;
    c.awakened_ = true;
    invokeGuarded(c, "awake", [&c] { c.awake(); });
    activate(c);
}

void Scene::flushCreated() {
    // Whatever these callbacks create is created at once (the scope has ended), so
    // one pass drains the queue; the loop covers scopes opened inside callbacks.
    while (!pendingCreate_.empty()) {
        // The batch is swapped out because callbacks may add to pendingCreate_ while it is walked.
        // Two passes let start rely on the whole batch having had its turn at awake: for A and B
        // the order is A awake, A onEnable, B awake, B onEnable, A start, B start.
        std::vector<Ref<Component>> batch;
        batch.swap(pendingCreate_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            // A component can be queued twice, by registerComponent and by activate within the
            // same scope; awakened_ and, in the second pass, started_ make the extra entry
            // harmless.
            if (c == nullptr || c->dead_ || c->awakened_ || !c->owner_->activeInHierarchy_) continue;
            c->awakened_ = true;
            invokeGuarded(*c, "awake", [c] { c->awake(); });
            if (c->enabled_ && !c->dead_ && c->owner_->activeInHierarchy_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                invokeGuarded(*c, "onEnable", [c] { c->onEnable(); });
            }
        }
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (c == nullptr || c->dead_ || !c->awakened_ || c->started_) continue;
            // A component disabled by now keeps started_ false and gets its start from activate
            // when it is enabled.
            if (!c->enabled_ || !c->owner_->activeInHierarchy_) continue;
            c->started_ = true;
            invokeGuarded(*c, "start", [c] { c->start(); });
        }
    }
}

// Brings a component as far as its present state allows. started_ is not cleared by deactivate, so
// switching a component off and on repeats onEnable but not start.
void Scene::activate(Component& c) {
    if (c.dead_) return;
    if (!c.awakened_) {
        if (buildDepth_ > 0)
            pendingCreate_.emplace_back(c);
        else
            createNow(c);
        return;
    }
    if (!c.enabled_ || !c.owner_->activeInHierarchy_) return;
    if (!c.enabledCalled_) {
        c.enabledCalled_ = true;
        invokeGuarded(c, "onEnable", [&c] { c.onEnable(); });
    }
    // Tested again because onEnable may have disabled the component, hidden its owner or ended it.
    if (!c.started_ && c.enabled_ && c.owner_->activeInHierarchy_ && !c.dead_) {
        c.started_ = true;
        invokeGuarded(c, "start", [&c] { c.start(); });
    }
}

// onDisable runs only to match an earlier onEnable, and the flag is cleared first so that a nested
// call cannot repeat it. Tasks are stopped afterwards, which also catches those started in
// onDisable.
void Scene::deactivate(Component& c) {
    if (c.dead_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        invokeGuarded(c, "onDisable", [&c] { c.onDisable(); });
    }
    // A hidden object's tasks end, as they would if it were destroyed.
    if (c.taskCount_ > 0) engine_->tasks().stopAll(&c);
}

// Runs the ending callbacks but frees nothing; the memory goes later in processDestroys or
// unloadEverything.
void Scene::endComponent(Component& c) {
    if (c.dead_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        invokeGuarded(c, "onDisable", [&c] { c.onDisable(); });
    }
    if (c.taskCount_ > 0) engine_->tasks().stopAll(&c);
    // Set before onDestroy so that a call back into activate, deactivate or endComponent returns
    // at once. A component that never had awake gets no onDestroy.
    c.dead_ = true;
    if (c.awakened_) invokeGuarded(c, "onDestroy", [&c] { c.onDestroy(); });
    // Tasks started from onDisable or onDestroy die here too.
    if (c.taskCount_ > 0) engine_->tasks().stopAll(&c);
}

// ---- frame phases ----

void Scene::joinNewComponents() {
    if (joining_.empty()) return;
    updateOrder_.insert(updateOrder_.end(), joining_.begin(), joining_.end());
    joining_.clear();
}

// Callbacks may create components during the walk, but those go to joining_, so updateOrder_ keeps
// its size and storage. State is tested just before each call: a component disabled by an earlier
// one is skipped in the same pass.
void Scene::runFixedUpdate() {
    const std::size_t count = updateOrder_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateOrder_[i];
        if (c->started_ && c->enabled_ && !c->dead_ && c->owner_->activeInHierarchy_)
            invokeGuarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
    }
}

void Scene::runUpdate() {
    const std::size_t count = updateOrder_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateOrder_[i];
        if (c->started_ && c->enabled_ && !c->dead_ && c->owner_->activeInHierarchy_)
            invokeGuarded(*c, "update", [c] { c->update(); });
    }
}

// Moves due objects to the destroy queue and keeps the rest in order. An object already gone or
// already requested is dropped from the list. With a clock of 2.0 and a delay of 0.1f the due time
// is about 2.1000000015, and a clock of 2.1 plus the slack reaches it.
void Scene::collectDueDestroys(double gameClock) {
    if (delayedDestroys_.empty()) return;
    // The clock is a sum of frame times and delays often come as floats (0.1f is
    // 0.1000000015): a microsecond of slack keeps "due now" from slipping a frame.
    constexpr double tolerance = 1e-6;
    std::vector<Ref<GameObject>> waiting;
    for (const Ref<GameObject>& ref : delayedDestroys_) {
        GameObject* object = ref.get();
        if (object == nullptr || object->destroyRequested_) continue;
        if (gameClock + tolerance >= object->destroyAt_)
            requestDestroy(*object);
        else
            waiting.push_back(ref);
    }
    delayedDestroys_.swap(waiting);
}

bool Scene::destroyRequested() const { return !destroyQueue_.empty() || !componentDestroyQueue_.empty(); }

void Scene::processDestroys() {
    for (int round = 0; round < maxDestroyRounds && destroyRequested(); ++round) {
        std::vector<Ref<Component>> components;
        // Both queues are emptied before any callback runs, so requests made by callbacks collect
        // for the next round and do not disturb this one.
        components.swap(componentDestroyQueue_);
        std::vector<Ref<GameObject>> roots;
        roots.swap(destroyQueue_);

        for (const Ref<Component>& ref : components)
            if (Component* c = ref.get()) endComponent(*c);

        std::vector<GameObject*> dying;
        for (const Ref<GameObject>& ref : roots) {
            GameObject* root = ref.get();
            if (root == nullptr || root->removing_) continue;
            std::vector<GameObject*> subtree;
            collectSubtree(*root, subtree);
            for (GameObject* object : subtree) {
                // Subtrees overlap when a child and its parent were both queued. For child C then
                // parent P, the first gives C, the second P and C; the flag skips the repeat and
                // dying holds C, P.
                if (object->removing_) continue;
                object->removing_ = true;
                dying.push_back(object);
            }
        }
        for (GameObject* object : dying) {
            const std::size_t count = object->components_.size();
            for (std::size_t i = 0; i < count && i < object->components_.size(); ++i)
                endComponent(*object->components_[i]);
        }
        // Anything parented under a dying object by those callbacks goes with it.
        for (std::size_t i = 0; i < dying.size(); ++i) {
            // A copy, since the callbacks below may change the child list. dying is walked by
            // index because it grows here, which also brings in the children of late arrivals.
            const std::vector<Transform*> children = dying[i]->transform().children();
            for (Transform* child : children)
                if (!child->gameObject().removing_) {
                    GameObject& late = child->gameObject();
                    late.removing_ = true;
                    for (auto& c : late.components_) endComponent(*c);
                    dying.push_back(&late);
                }
        }

        // No callback runs from here on: take the dead out of the lists, then free them.
        const auto isDead = [](const Component* c) { return c->dead_; };
        std::erase_if(updateOrder_, isDead);
        std::erase_if(joining_, isDead);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            // Components of a dying object are freed with it, so just those with a surviving owner
            // are taken out singly.
            if (c == nullptr || c->owner_->removing_) continue;
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
        }
        for (GameObject* object : dying) {
            GameObject* up = object->parent();
            // Only the top of a removed tree has a surviving parent to be unlinked from; links
            // inside the tree vanish with it. This must come before the objects are freed.
            if (up != nullptr && !up->removing_) object->transform_.detachFromParent();
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removing_; });
    }
    if (destroyRequested())
        log::warning("scene \"" + name_ + "\": destruction kept causing destruction; the rest waits a frame");
}

void Scene::unloadEverything() {
    // Objects made by these callbacks are ended as well, so run until nothing is left.
    for (int round = 0; round < maxDestroyRounds; ++round) {
        bool endedAny = false;
        // Indexed and measured anew each step because callbacks may append objects. Usually the
        // first round ends everything, including the additions, and the second finds only dead
        // components and stops.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject& object = *objects_[i];
            object.removing_ = true;
            for (std::size_t k = 0; k < object.components_.size(); ++k) {
                Component& c = *object.components_[k];
                if (c.dead_) continue;
                endComponent(c);
                endedAny = true;
            }
        }
        if (!endedAny) break;
    }
    // Requests still queued are dropped, as their targets are freed below anyway.
    pendingCreate_.clear();
    delayedDestroys_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    updateOrder_.clear();
    joining_.clear();
    objects_.clear();
}

}  // namespace platform
