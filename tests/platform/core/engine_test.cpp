// The frame: the order of the phases and hooks, contacts delivered through a
// module, services, quit and the lifecycle notices.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Component;
using platform::Contact;
using platform::ContactEvent;
using platform::Engine;
using platform::EngineModule;
using platform::GameObject;
using platform::Scene;
using platform::Task;

namespace {

// Writes each hook into the journal.
class HookRecorder : public EngineModule {
public:
    // Only a reference is kept, so the journal must outlive the module. Engine shutdown still
    // calls hooks, which means it must outlive an engine that holds the module too.
    explicit HookRecorder(Journal& journal) : journal_(journal) {}
    void pollInput(Engine&) override { journal_.push_back("pollInput"); }
    // std::to_string(0.02) gives "0.020000"; its first four characters leave "0.02", which keeps
    // the expected entries short.
    void physicsStep(Engine&, float dt) override { journal_.push_back("physicsStep " + std::to_string(dt).substr(0, 4)); }
    void dispatchContacts(Engine&) override { journal_.push_back("dispatchContacts"); }
    void beforeTasks(Engine&) override { journal_.push_back("beforeTasks"); }
    void endOfFrame(Engine&) override { journal_.push_back("endOfFrame"); }
    void render(Engine&) override { journal_.push_back("render"); }
    void sceneLoaded(Engine&, Scene& s) override { journal_.push_back("sceneLoaded " + s.name()); }
    void sceneUnloading(Engine&, Scene& s) override { journal_.push_back("sceneUnloading " + s.name()); }
    void sceneUnloaded(Engine&, Scene& s) override { journal_.push_back("sceneUnloaded " + s.name()); }
    void focusChanged(Engine&, bool f) override { journal_.push_back(f ? "focus" : "blur"); }
    void pauseChanged(Engine&, bool p) override { journal_.push_back(p ? "paused" : "resumed"); }
    void quitting(Engine&) override { journal_.push_back("quitting"); }

private:
    Journal& journal_;
};

// Covers the component side of the frame: fixed update, update, a running task and destruction all
// write to the same journal as the module hooks, so their relative order can be compared.
class Ticker : public Component {
public:
    explicit Ticker(Journal& journal) : journal_(journal) {}
    void start() override { startTask(tick()); }
    void update() override {
        journal_.push_back("update");
        // Both requests are made in the middle of the updates and carried out later in the same
        // frame. The test sets the flag between two frames.
        if (destroyNext) {
            destroy(gameObject());
            scenes().load("next");
        }
    }
    void fixedUpdate() override { journal_.push_back("fixedUpdate"); }
    void onDestroy() override { journal_.push_back("onDestroy"); }
    Task tick() {
        for (;;) {
            // Waiting at the top of each pass gives one entry per frame. Without a wait the loop
            // would never hand control back to the engine.
            co_await nextFrame();
            journal_.push_back("task");
        }
    }
    bool destroyNext = false;

private:
    Journal& journal_;
};

TEST(EngineTest, OneFrameRunsThePhasesInOrder) {
    Journal journal;
    Engine engine(core_test::headless());
    HookRecorder hooks(journal);
    engine.addModule(hooks);
    engine.scenes().add("run", [&journal](Scene& s) { s.createObject("player").addComponent<Ticker>(journal); });
    engine.scenes().add("next", [](Scene&) {});
    engine.scenes().load("run");
    // This first frame lets the task reach its wait, so the measured frame resumes it and records
    // exactly one "task". The journal is cleared afterwards to leave out the setup entries.
    engine.runFrame(0.02);
    engine.find("player")->getComponent<Ticker>()->destroyNext = true;
    journal.clear();
    engine.runFrame(0.02);
    // The frame time of 0.02 s yields one fixed step here. The destruction asked for in update
    // runs after the tasks and before the scene switch: onDestroy stands ahead of "sceneUnloading
    // run", whereas an object that dies with its scene reports after that notice.
    EXPECT_EQ(journal, (Journal{"pollInput", "fixedUpdate", "physicsStep 0.02", "dispatchContacts", "update",
                                "beforeTasks", "task", "onDestroy", "sceneUnloading run", "sceneUnloaded run",
                                "sceneLoaded next", "endOfFrame", "render"}));
    // The engine was given a reference to a local that is destroyed before it. The module must be
    // taken out first, or the engine's shutdown would call a hook on a dead object.
    engine.removeModule(hooks);
}

TEST(EngineTest, LifecycleNoticesAndShutdownReachTheModules) {
    Journal journal;
    {
        // The inner block ends the engine's life before the journal is read, while the journal
        // outside it is still there to receive the shutdown entries.
        Engine engine(core_test::headless());
        engine.addModule(std::make_unique<HookRecorder>(journal));
        engine.scenes().add("main", [&journal](Scene& s) { s.createObject("c").addComponent<Recorder>(journal, "c"); });
        engine.scenes().load("main");
        engine.notifyFocus(false);
        engine.notifyPause(true);
        EXPECT_FALSE(engine.quitRequested());
        // Quitting only records a request; the scene stays loaded until the engine is destroyed.
        // That is why clearing the journal after this call loses nothing of the shutdown.
        engine.quit();
        EXPECT_TRUE(engine.quitRequested());
        journal.clear();
    }  // the destructor shuts down
    // Modules hear sceneUnloading while the components still exist and sceneUnloaded after they
    // are destroyed, so a module can still reach them in the first notice. The quitting hook comes
    // last.
    EXPECT_EQ(journal, (Journal{"sceneUnloading main", "c.onDisable", "c.onDestroy", "sceneUnloaded main", "quitting"}));
}

TEST(EngineTest, ContactsReachEveryCreatedComponentOfTheObject) {
    Journal journal;
    Engine engine(core_test::headless());
    engine.scenes().add("main", [&journal](Scene& s) {
        GameObject& nut = s.createObject("nut");
        nut.addComponent<Recorder>(journal, "nuts");
        // Switched off in the builder, this component is created but not enabled. It must still
        // hear contacts, unlike updates, which a disabled component does not get.
        nut.addComponent<Recorder>(journal, "sparkle").setEnabled(false);
        s.createObject("player").setTag("Player");
    });
    engine.scenes().load("main");
    GameObject* nut = engine.find("nut");
    GameObject* player = engine.find("player");
    journal.clear();

    // A contact describes the other side: the nut is the one told, so the handle and tag are the
    // player's.
    const Contact contact{player->ref(), player->tag(), 3, nullptr};
    nut->dispatchContact(ContactEvent::triggerEnter, contact);
    nut->dispatchContact(ContactEvent::collisionExit, contact);
    EXPECT_EQ(journal, (Journal{"nuts.onTriggerEnter:Player", "sparkle.onTriggerEnter:Player",
                                "nuts.onCollisionExit:Player", "sparkle.onCollisionExit:Player"}));
    nut->setActive(false);
    journal.clear();
    nut->dispatchContact(ContactEvent::triggerExit, contact);
    EXPECT_TRUE(journal.empty()) << "a hidden object hears no contacts";
}

TEST(EngineTest, BothSidesOfAContactRunEvenWhenTheFirstDestroysTheOther) {
    // The player removes the nut it touches; the nut's own component still counts
    // the point for the same contact, as the nut lives until the end of the frame.
    class Player : public Component {
    public:
        void onTriggerEnter(const Contact& c) override {
            // Destroying through the handle only queues the nut, which leaves it able to receive
            // its own half of the contact.
            if (c.otherTag == "nut") destroy(c.other);
        }
    };
    class Nut : public Component {
    public:
        void onTriggerEnter(const Contact& c) override {
            if (c.otherTag == "Player") ++points;
        }
        int points = 0;
    };
    Engine engine(core_test::headless());
    engine.scenes().add("main", [](Scene& s) {
        s.createObject("player").setTag("Player");
        // The reference from createObject was used up by setTag, so the player is fetched again as
        // the last object. This holds only while no other object is created in between.
        s.objects().back()->addComponent<Player>();
        GameObject& nut = s.createObject("nut");
        nut.setTag("nut");
        nut.addComponent<Nut>();
    });
    engine.scenes().load("main");
    GameObject* player = engine.find("player");
    GameObject* nut = engine.find("nut");
    // A handle can be asked after the frame whether the component is gone; a plain pointer could
    // not tell.
    platform::Ref<Nut> nutComponent = nut->getComponent<Nut>();
    int pointsBeforeTheEnd = 0;

    class OneContact : public EngineModule {
    public:
        OneContact(GameObject* a, GameObject* b, platform::Ref<Nut> n, int* seen) : a_(a), b_(b), nut_(n), seen_(seen) {}
        void dispatchContacts(Engine&) override {
            // The hook runs again on later steps. Delivering once keeps the count at 1 and avoids
            // using the plain object pointers after the nut has been removed.
            if (done_) return;
            done_ = true;
            // The player's side goes first on purpose, so the destroy request is already made when
            // the nut is told. The points are then read inside the hook, with -1 standing for a
            // component that is already gone.
            a_->dispatchContact(ContactEvent::triggerEnter, Contact{b_->ref(), b_->tag(), 0, nullptr});
            b_->dispatchContact(ContactEvent::triggerEnter, Contact{a_->ref(), a_->tag(), 0, nullptr});
            *seen_ = nut_ ? nut_->points : -1;
        }

    private:
        GameObject* a_;
        GameObject* b_;
        platform::Ref<Nut> nut_;
        int* seen_;
        bool done_ = false;
    };
    OneContact contact(player, nut, nutComponent, &pointsBeforeTheEnd);
    engine.addModule(contact);
    engine.runFrame(0.02);
    engine.removeModule(contact);
    EXPECT_EQ(pointsBeforeTheEnd, 1);
    EXPECT_FALSE(nutComponent) << "removed at the end of the frame";
    EXPECT_EQ(engine.find("nut"), nullptr);
}

TEST(EngineTest, ServicesAreFoundByType) {
    struct Store {
        int value = 5;
    };
    Engine engine(core_test::headless());
    // Asking for a type that was not provided gives null instead of an error.
    EXPECT_EQ(engine.service<Store>(), nullptr);
    Store store;
    // The engine is handed a plain pointer and gives the same address back, so the store must stay
    // alive for as long as it is looked up.
    engine.provide<Store>(&store);
    ASSERT_EQ(engine.service<Store>(), &store);
    EXPECT_EQ(engine.service<Store>()->value, 5);
}

TEST(EngineTest, ModulesAreFoundByType) {
    Journal journal;
    Engine engine(core_test::headless());
    EXPECT_EQ(engine.findModule<HookRecorder>(), nullptr);
    // The reference returned has the concrete type and names the same object that findModule
    // gives; it is also what removeModule needs.
    auto& added = engine.addModule(std::make_unique<HookRecorder>(journal));
    EXPECT_EQ(engine.findModule<HookRecorder>(), &added);
    engine.removeModule(added);
    EXPECT_EQ(engine.findModule<HookRecorder>(), nullptr);
}

TEST(EngineTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    const test_support::ExpectLoggedError expect("hook pollInput failed");
    class Broken : public EngineModule {
    public:
        void pollInput(Engine&) override { throw std::runtime_error("device gone"); }
    };
    Journal journal;
    Engine engine(core_test::headless());
    Broken broken;
    // No other module is added, so the failing hook is the only one in play.
    engine.addModule(broken);
    engine.scenes().add("main", [&journal](Scene& s) { s.createObject("c").addComponent<Recorder>(journal, "c"); });
    engine.scenes().load("main");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    engine.runFrame();
    platform::log::setStderrEnabled(true);
    // The log entry joins the hook's name with the text of the exception.
    EXPECT_TRUE(capture.contains("pollInput failed: device gone"));
    // Input is polled before the updates, so an update as the last entry shows the frame carried
    // on past the failure.
    EXPECT_EQ(journal.back(), "c.update");
    engine.removeModule(broken);
}

}  // namespace
