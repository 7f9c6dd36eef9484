// The store in the frame: what a frame writes is on disk when the frame ends.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/store/store_module.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace {

using store_test::RawDb;
using store_test::ScratchDir;

// Adds one nut to the points every frame, through the store service.
class NutCounter final : public platform::Component {
public:
    // Looks the store up on every update and uses it unchecked, so a StoreModule must be alive
    // whenever a frame runs.
    void update() override {
        platform::PrefsStore* store = engine().service<platform::PrefsStore>();
        store->setInt("Score", store->getInt("Score") + 1);
    }
};

TEST(StoreModule, EachFrameEndsWithItsWritesOnDisk) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    auto store = platform::PrefsStore::open(file);
    platform::Engine engine({.headless = true, .seed = 1});
    {
        // The module publishes the store as an engine service. Store and engine are declared
        // outside this block so that both outlive it.
        platform::store::StoreModule module(engine, *store);
        EXPECT_EQ(engine.service<platform::PrefsStore>(), store.get());
        engine.scenes().add("run", [](platform::Scene& scene) { scene.createObject("nut").addComponent<NutCounter>(); });
        engine.scenes().load("run");

        // A separate connection sees only committed data, so the count it reads after each frame
        // proves the write was finished within runFrame: "1", then "2", then "3".
        RawDb raw(file);
        for (int frame = 1; frame <= 3; ++frame) {
            engine.runFrame();
            EXPECT_FALSE(store->hasPendingChanges());
            EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'Score'"), std::to_string(frame)) << frame;
        }
        engine.shutdown();
    }
    // After the shutdown and the end of the module the service is gone, while the store itself
    // still exists.
    EXPECT_EQ(engine.service<platform::PrefsStore>(), nullptr);
}

}  // namespace
