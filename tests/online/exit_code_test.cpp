// `ExitCode`, the back key of the scenes outside the runs and the main page:
// it goes back to the main page (the first scene of the build), and on the
// main page itself it quits.

#include <gtest/gtest.h>

#include "online/exit_code.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_registry.h"
#include "platform/input/keys.h"

namespace {

using platform::input::Key;

class BackKey : public ::testing::Test {
protected:
    void SetUp() override {
        engine.provide<platform::input::Keys>(&keys);
        for (const char* name : {"main", "start"})
            engine.scenes().add(name, [](platform::Scene& scene) {
                scene.createObject("backKey").addComponent<game::online::ExitCode>();
            });
    }
    void TearDown() override { engine.shutdown(); }

    void frame(bool backPressed = false) {
        if (backPressed) keys.press(Key::back);
        keys.startFrame();
        engine.runFrame();
        if (backPressed) keys.release(Key::back);
    }

    platform::input::Keys keys;
    platform::Engine engine{platform::Engine::Settings{.headless = true, .seed = 1}};
};

TEST_F(BackKey, LeadsBackToTheMainPageAndQuitsThere) {
    engine.scenes().load("start");
    frame();
    frame();
    ASSERT_EQ(engine.scenes().activeName(), "start");
    frame(true);
    EXPECT_EQ(engine.scenes().activeName(), "main");
    EXPECT_FALSE(engine.quitRequested());
    frame();
    EXPECT_FALSE(engine.quitRequested()) << "no key, no quit";
    frame(true);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.scenes().activeName(), "main");
}

}  // namespace
