// Key and pointer state: what "went down this frame" means for the whole frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/keys.h"
#include "platform/input/pointer.h"
#include "platform/input/sdl_input.h"

namespace platform::input {
namespace {

// Presses wait until startFrame() takes them in. From there keyDown holds for that whole frame,
// however often it is asked, and a repeat while the key is held does not renew it.
TEST(Keys, PressCountsForExactlyTheNextFrame) {
    Keys keys;
    keys.press(Key::back);
    EXPECT_FALSE(keys.keyDown(Key::back));  // not before the frame starts
    keys.startFrame();
    EXPECT_TRUE(keys.keyDown(Key::back));
    EXPECT_TRUE(keys.keyDown(Key::back));  // asked twice in a frame: same answer
    EXPECT_FALSE(keys.keyDown(Key::space));
    keys.press(Key::back);  // key repeat while held
    keys.startFrame();
    EXPECT_FALSE(keys.keyDown(Key::back));
    EXPECT_TRUE(keys.held(Key::back));
    keys.release(Key::back);
    keys.startFrame();
    EXPECT_TRUE(keys.keyUp(Key::back));
    EXPECT_FALSE(keys.held(Key::back));
}

// A press shorter than a frame must not get lost: the key counts as down and held for one frame
// although it is already up again, and is clear in the next.
TEST(Keys, PressAndReleaseBetweenFramesIsStillAPress) {
    Keys keys;
    keys.press(Key::space);
    keys.release(Key::space);
    keys.startFrame();
    EXPECT_TRUE(keys.keyDown(Key::space));
    EXPECT_TRUE(keys.held(Key::space));
    keys.startFrame();
    EXPECT_FALSE(keys.keyDown(Key::space));
    EXPECT_FALSE(keys.held(Key::space));
}

// "back" and "escape" lead to the same key, but the way back gives only "back". Unknown names
// yield no value instead of some default key.
TEST(Keys, ConsoleNames) {
    EXPECT_EQ(Keys::fromName("space"), Key::space);
    EXPECT_EQ(Keys::fromName("back"), Key::back);
    EXPECT_EQ(Keys::fromName("escape"), Key::back);
    EXPECT_FALSE(Keys::fromName("jump").has_value());
    EXPECT_EQ(Keys::name(Key::back), "back");
}

// Here held() and isDown() differ: held() is true if the pointer was down at any moment of the
// frame, isDown() tells the state after its last event.
TEST(Pointer, TapWithinOneFrameIsDownHeldAndUp) {
    Pointer pointer;
    pointer.tap({100.0f, 200.0f});
    pointer.startFrame();
    EXPECT_TRUE(pointer.wentDown());
    EXPECT_TRUE(pointer.wentUp());
    EXPECT_TRUE(pointer.held());
    EXPECT_FALSE(pointer.isDown());
    ASSERT_EQ(pointer.events().size(), 2U);
    EXPECT_EQ(pointer.events()[0].kind, PointerEvent::Kind::down);
    EXPECT_EQ(pointer.position(), (Vec2{100.0f, 200.0f}));
    // A frame without new input clears the events of the one before.
    pointer.startFrame();
    EXPECT_FALSE(pointer.wentDown());
    EXPECT_FALSE(pointer.held());
    EXPECT_TRUE(pointer.events().empty());
}

// wentDown and wentUp mark single frames at the two ends, while held spans all of them, including
// the frame of the release.
TEST(Pointer, HeldAcrossFramesUntilReleased) {
    Pointer pointer;
    pointer.press({1.0f, 1.0f});
    pointer.startFrame();
    EXPECT_TRUE(pointer.wentDown());
    pointer.moveTo({50.0f, 1.0f});
    pointer.startFrame();
    EXPECT_FALSE(pointer.wentDown());
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position().x, 50.0f);
    pointer.release({60.0f, 1.0f});
    pointer.startFrame();
    EXPECT_TRUE(pointer.wentUp());
    EXPECT_TRUE(pointer.held());  // it was down at the start of this frame
    pointer.startFrame();
    EXPECT_FALSE(pointer.held());
}

// Keeps downs and ups alternating: a release without a press is dropped, and a second press gets
// an up put in front of it. The two presses thus give down, up, down: three events, two presses.
TEST(Pointer, StrayReleaseAndDoublePressAreRepaired) {
    Pointer pointer;
    pointer.release({0.0f, 0.0f});
    pointer.startFrame();
    EXPECT_FALSE(pointer.wentUp());
    pointer.press({1.0f, 1.0f});
    pointer.press({2.0f, 2.0f});  // the release in between was lost
    pointer.startFrame();
    ASSERT_EQ(pointer.events().size(), 3U);
    EXPECT_EQ(pointer.events()[1].kind, PointerEvent::Kind::up);
    EXPECT_TRUE(pointer.isDown());
    EXPECT_EQ(pointer.pressCount(), 2U);
}

// feed() returns whether an event was used, so each refused event is checked by its result and
// again by the event count after the frame starts.
TEST(SdlInput, MouseAndFirstFingerDriveThePointerKeysTheKeyboard) {
    Keys keys;
    Pointer pointer;
    // The third argument converts window coordinates to those of the pointer. Doubling makes it
    // visible: a click at (10, 20) must arrive as (20, 40).
    SdlInput input(keys, pointer, [](Vec2 window) { return Vec2{window.x * 2.0f, window.y * 2.0f}; });

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    EXPECT_TRUE(input.feed(down));
    SDL_Event synthetic = down;  // made up by SDL from a touch: ignored
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(input.feed(synthetic));
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(input.feed(right));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(input.feed(key));

    pointer.startFrame();
    keys.startFrame();
    EXPECT_TRUE(pointer.wentDown());
    EXPECT_EQ(pointer.position(), (Vec2{20.0f, 40.0f}));
    // One event only: neither the synthetic click nor the right button left a trace.
    EXPECT_EQ(pointer.events().size(), 1U);
    EXPECT_TRUE(keys.keyDown(Key::back));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // The first finger to touch takes over the pointer. Finger 8 is refused while 7 is down, and
    // the lift is accepted because it carries the id 7 again.
    finger.tfinger.fingerId = 7;
    EXPECT_TRUE(input.feed(finger));
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;
    EXPECT_FALSE(input.feed(second));  // a second finger does not steer
    SDL_Event up = finger;
    up.type = SDL_FINGERUP;
    EXPECT_TRUE(input.feed(up));
}

}  // namespace
}  // namespace platform::input
