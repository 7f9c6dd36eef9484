// Handles: empty once their object or component is destroyed, never revived by a
// reused slot, and an empty one dereferenced inside a callback costs only that callback.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/log.h"
#include "support/logged_errors.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Component;
using platform::EmptyRef;
using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

class RefTest : public core_test::MainSceneTest {
protected:
    // The second scene has an empty builder, since the tests need it only as something to load
    // that ends the scene before it.
    RefTest() { engine.scenes().add("start", [](Scene&) {}); }
};

TEST_F(RefTest, DefaultAndNullRefsAreEmpty) {
    Ref<GameObject> none;
    Ref<GameObject> null = nullptr;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_TRUE(null == nullptr);
    // The arrow operator checks the handle before use and throws, where get() just returns null.
    EXPECT_THROW((void)none->name(), EmptyRef);
}

TEST_F(RefTest, RefsReadEmptyAfterDestructionAndAfterTheSceneEnds) {
    GameObject& sound = scene->createObject("jumpSound");
    auto& recorder = sound.addComponent<Recorder>(journal, "sound");
    Ref<GameObject> objectRef = sound;
    Ref<Recorder> componentRef = recorder;
    // The converted ref follows the same component, so it must empty together with componentRef
    // below. The as call goes the other way, from the base back to the derived type.
    Ref<Component> baseRef = componentRef;  // converts to a base
    EXPECT_EQ(objectRef.get(), &sound);
    EXPECT_EQ(baseRef.get(), &recorder);
    EXPECT_EQ(baseRef.as<Recorder>().get(), &recorder);

    GameObject& camera = scene->createObject("Main Camera");
    Ref<GameObject> cameraRef = camera;
    scene->destroy(sound);
    engine.runFrame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    // The camera was not destroyed, so its ref shows that running a frame does not by itself empty
    // handles.
    EXPECT_TRUE(cameraRef);

    // No frame is run after this load: asked for between frames, it ends the old scene before
    // returning, and the camera's ref is empty at once.
    engine.scenes().load("start");
    EXPECT_FALSE(cameraRef);
}

TEST_F(RefTest, AReusedSlotDoesNotReviveAnOldRef) {
    Ref<GameObject> old = scene->createObject("first");
    scene->destroy(*old);
    engine.runFrame();
    ASSERT_FALSE(old);
    // Fresh objects take freed slots; the old handle's generation no longer matches.
    std::vector<Ref<GameObject>> fresh;
    // Several objects are made so that the check does not depend on which of them receives the
    // freed slot.
    for (int i = 0; i < 8; ++i) fresh.emplace_back(scene->createObject("n" + std::to_string(i)));
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    for (const auto& ref : fresh) EXPECT_TRUE(ref);
}

TEST_F(RefTest, EqualityComparesTheNamedObject) {
    GameObject& a = scene->createObject("a");
    GameObject& b = scene->createObject("b");
    Ref<GameObject> a1 = a;
    // A ref can be made from a pointer as well as from a reference, and both forms name the same
    // object and compare equal.
    Ref<GameObject> a2 = &a;
    Ref<GameObject> b1 = b;
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == b1);
    EXPECT_TRUE(a1 == &a);
}

// Reads a reference that the scene never filled, every frame.
class CarelessReader : public Component {
public:
    void update() override {
        // One counter stands before the dereference and one after it, so calls = 2 with completed
        // = 0 shows that each update was entered and left by the exception.
        ++calls;
        (void)missingText->name();  // throws EmptyRef
        ++completed;
    }
    Ref<GameObject> missingText;
    int calls = 0;
    int completed = 0;
};

TEST_F(RefTest, AnEmptyRefInACallbackIsLoggedAndTheFrameGoesOn) {
    const test_support::ExpectLoggedError expect("empty reference");
    auto& careless = scene->createObject("careless").addComponent<CarelessReader>();
    // This object is created after the careless one, so its updates show that the exception did
    // not cut the pass short.
    scene->createObject("after").addComponent<Recorder>(journal, "after");
    platform::log::Capture capture;
    platform::log::setStderrEnabled(false);
    engine.runFrame();
    // The second frame shows that a component whose update failed is still called again: calls
    // reaches 2.
    engine.runFrame();
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(careless.calls, 2);
    EXPECT_EQ(careless.completed, 0);
    EXPECT_EQ(core_test::only(journal, "after.update").size(), 2U) << "later components still run";
    // The full text is matched because the log has to name the component type, the object and the
    // callback for the fault to be found.
    EXPECT_TRUE(capture.contains("CarelessReader on \"careless\": update failed: empty reference"));
}

}  // namespace
