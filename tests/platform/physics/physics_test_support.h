/*
 * Gives physics tests a running engine with one loaded scene and helpers to fill it. Objects made
 * through object or child carry a ContactLog writing to the fixture's single journal, so the order
 * of its lines is the order in which the handlers ran across those objects. A test builds objects,
 * gives them shapes and bodies with box and body, runs step, and then compares the journal.
 */
#pragma once
// The engine's assembly, headless, for the physics module, and a component that writes the
// contacts its object hears into a shared journal.

#include <string>
#include <utility>
#include <vector>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"

namespace physics_test {

using Journal = std::vector<std::string>;

// "<object>.<event>:<other tag>" for every contact of its object.
class ContactLog : public platform::Component {
public:
    // Only the address is kept, so the journal must still exist whenever a contact is delivered.
    explicit ContactLog(Journal& journal) : journal_(&journal) {}

    void onTriggerEnter(const platform::Contact& c) override { note("triggerEnter", c); }
    void onTriggerExit(const platform::Contact& c) override { note("triggerExit", c); }
    void onCollisionEnter(const platform::Contact& c) override { note("collisionEnter", c); }
    void onCollisionExit(const platform::Contact& c) override { note("collisionExit", c); }

    // Overwritten by every contact, enter or exit alike, so it tells only about the latest one.
    platform::Contact last;

private:
    void note(const char* what, const platform::Contact& c) {
        last = c;
        // The listener is written by name and the other side by tag: the object "player" landing
        // on one tagged "Ground" gives "player.collisionEnter:Ground".
        journal_->push_back(gameObject().name() + "." + what + ":" + c.otherTag);
    }
    Journal* journal_;
};

// Matches whole lines only. Useful where the order between different pairs is not part of the
// check.
inline int count(const Journal& journal, const std::string& line) {
    int n = 0;
    for (const std::string& l : journal) n += l == line ? 1 : 0;
    return n;
}

// The engine as the game assembles it, with no files of the game, and one empty scene.
struct PhysicsSceneBase {
    // Members are initialised in the order they are declared, so this must stay above the two
    // references taken from it.
    platform::assembly::EngineAssembly assembly{{.seed = 7, .assets = "/nonexistent/runner-physics-tests"}};
    platform::Engine& engine = assembly.engine();
    platform::physics::PhysicsModule& physics = assembly.physics();
    platform::Scene* scene = nullptr;
    Journal journal;

    PhysicsSceneBase() {
        engine.scenes().add("physics", [](platform::Scene&) {});
        // The name has to be added before it is loaded, and the scene pointer is read only after
        // the load.
        engine.scenes().load("physics");
        scene = engine.scenes().active();
    }

    // One frame of one fixed step (0.02 s).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(0.02);
    }

    platform::GameObject& object(const std::string& name, const std::string& tag, platform::Vec2 at) {
        platform::GameObject& o = scene->createObject(name);
        o.setTag(tag);
        o.transform().setPosition(platform::Vec3(at));
        o.addComponent<ContactLog>(journal);
        return o;
    }
    platform::GameObject& child(const std::string& name, const std::string& tag, platform::GameObject& parent,
                                platform::Vec2 local) {
        platform::GameObject& o = scene->createObject(name, parent);
        o.setTag(tag);
        // Relative to the parent: a tile at x 6 with a marker at local x -1 puts the marker at x
        // 5.
        o.transform().setLocalPosition(platform::Vec3(local));
        o.addComponent<ContactLog>(journal);
        return o;
    }
    static platform::physics::BoxCollider2D& box(platform::GameObject& o, platform::Vec2 size, bool trigger = false) {
        auto& b = o.addComponent<platform::physics::BoxCollider2D>();
        // Full width and height, not halves: ground 1 high centred at y -0.5 has its top at 0, and
        // a 1 by 1 box rests on it with its centre at 0.5.
        b.setSize(size);
        b.setTrigger(trigger);
        return b;
    }
    static platform::physics::Rigidbody2D& body(platform::GameObject& o, platform::physics::BodyType type) {
        auto& rb = o.addComponent<platform::physics::Rigidbody2D>();
        rb.setBodyType(type);
        return rb;
    }
};

}  // namespace physics_test
