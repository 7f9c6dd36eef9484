// Leaving the game writes the store at once: focus lost, sent to the background, quit.

#include "app/app_lifecycle.h"

#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace {

class AppLifecycleTest : public ::testing::Test {
protected:
    AppLifecycleTest()
        : dir("runner-lifecycle"),
          engine(platform::Engine::Settings{.headless = true, .seed = 7}),
          store(platform::PrefsStore::open(dir / "prefs.sqlite")),
          lifecycle(engine, *store) {}
    ~AppLifecycleTest() override { engine.shutdown(); }

    // Removed after the store has closed its file.
    test_support::ScratchDir dir;
    platform::Engine engine;
    std::unique_ptr<platform::PrefsStore> store;
    app::AppLifecycle lifecycle;
};

TEST_F(AppLifecycleTest, FocusLossAndBackgroundWriteTheStoreWithoutWaitingForAFrame) {
    ASSERT_TRUE(store->isPersistent());
    store->setInt("Score", 41);
    engine.notifyFocus(true);  // coming back writes nothing
    EXPECT_TRUE(store->hasPendingChanges());
    engine.notifyFocus(false);
    EXPECT_FALSE(store->hasPendingChanges());

    store->setInt("Score", 42);
    engine.notifyPause(false);
    EXPECT_TRUE(store->hasPendingChanges());
    engine.notifyPause(true);
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(lifecycle.flushes(), 2);

    // What was written is on disk: a fresh store of the same file reads it.
    auto reopened = platform::PrefsStore::open(dir / "prefs.sqlite");
    EXPECT_EQ(reopened->getInt("Score"), 42);
}

TEST_F(AppLifecycleTest, QuittingWritesTheStore) {
    store->setString("userNamePref", "ada");
    engine.shutdown();
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_EQ(lifecycle.flushes(), 1);
}

}  // namespace
