// The window's events reach the right places: typing goes to the focused field
// and not to the game's keys, the back key always reaches the game, and the
// window's focus and minimise reach the engine's lifecycle hooks once each. The
// phone's events too: fingers steer the pointer as the mouse does (one finger
// only), the Android back key is the back key, and the app's trips to the
// background and the low-memory warning write the store.
// SDL's dummy video driver makes a real event queue without a display.

#include "app/window_front_end.h"

#include "platform/assembly/engine_assembly.h"
#include "app/app_lifecycle.h"
#include "platform/store/prefs_store.h"

#include "platform/core/engine.h"
#include "platform/core/engine_module.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input_module.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::input::Key;

// What the engine told its modules.
class LifecycleRecorder final : public platform::EngineModule {
public:
    void focusChanged(platform::Engine&, bool hasFocus) override { heard.push_back(hasFocus ? "focus" : "no focus"); }
    void pauseChanged(platform::Engine&, bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    std::vector<std::string> heard;
};

class WindowFrontEndTest : public ::testing::Test {
protected:
    WindowFrontEndTest()
        : assembly({.seed = 7, .assets = "/nonexistent/runner-front-end-tests"},
                   {{platform::assembly::Stage::game,
                     [this](platform::assembly::EngineAssembly& modules) { modules.join(recorder); }}}),
          engine(assembly.engine()),
          input(assembly.input()),
          ui(assembly.ui()),
          sdlInput(input.keys(), input.pointer(), [](platform::Vec2 point) { return point; }),
          store(platform::PrefsStore::inMemory()),
          lifecycle(engine, *store) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Fingers come in fractions of their window: this one is 1280 x 720 points.
        if (videoReady) sdlWindow = SDL_CreateWindow("runner", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        engine.scenes().add("form", [this](platform::Scene& scene) {
            platform::GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<platform::ui::Canvas>();
            platform::GameObject& object = scene.createObject("nameField", canvas);
            object.addComponent<platform::ui::RectTransform>().place({0.5f, 0.5f}, {}, {600.0f, 80.0f});
            field = &object.addComponent<platform::ui::InputField>();
            field->targetGraphic = &object.addComponent<platform::ui::Image>();
            field->textComponent = &scene.createObject("text", object).addComponent<platform::ui::Text>();
        });
        engine.scenes().load("form");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~WindowFrontEndTest() override {
        engine.shutdown();
        if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
        if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void push(const SDL_Event& event) {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    void key(SDL_EventType type, SDL_Keycode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }
    void typed(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        push(event);
    }
    void window(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        push(event);
    }
    void app(SDL_EventType what) {
        SDL_Event event{};
        event.type = what;
        push(event);
    }
    // A finger of the first touch screen at a fraction of the window.
    void finger(SDL_EventType type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = SDL_GetWindowID(sdlWindow);
        push(event);
    }
    void mouse(SDL_EventType type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    // What the pointer did in the frame just run, as text ("down 320,360").
    std::vector<std::string> pointerEvents() {
        std::vector<std::string> out;
        for (const auto& e : input.pointer().events()) {
            const char* kind = e.kind == platform::input::PointerEvent::Kind::down ? "down"
                               : e.kind == platform::input::PointerEvent::Kind::up ? "up"
                                                                                    : "move";
            out.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                          std::to_string(static_cast<int>(e.position.y)));
        }
        return out;
    }
    // The events of one frame, then the frame.
    void frame() {
        front.pumpEvents(engine, ui, sdlInput);
        engine.runFrame();
    }

    bool videoReady = false;
    LifecycleRecorder recorder;
    platform::assembly::EngineAssembly assembly;
    platform::Engine& engine;
    platform::input::InputModule& input;
    platform::ui::UiSystem& ui;
    platform::input::SdlInput sdlInput;
    std::unique_ptr<platform::PrefsStore> store;
    app::AppLifecycle lifecycle;
    app::WindowFrontEnd front;
    platform::ui::InputField* field = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(WindowFrontEndTest, TypingGoesToTheFocusedFieldAndNotToTheGame) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    // Nothing focused: the space is the game's jump.
    key(SDL_KEYDOWN, SDLK_SPACE);
    frame();
    EXPECT_TRUE(input.keys().keyDown(Key::space));
    key(SDL_KEYUP, SDLK_SPACE);
    frame();

    ui.setFocus(field);
    key(SDL_KEYDOWN, SDLK_SPACE);
    typed("a b");
    frame();
    EXPECT_EQ(field->text(), "a b");
    EXPECT_FALSE(input.keys().keyDown(Key::space)) << "a space in a name is no jump";
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    frame();
    EXPECT_EQ(field->text(), "a ");
    EXPECT_FALSE(input.keys().keyDown(Key::backspace));

    // The back key is still the game's while typing.
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(input.keys().keyDown(Key::back));
}

TEST_F(WindowFrontEndTest, FocusAndMinimiseReachTheLifecycleOnceEach) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    push(background);  // the same pause as the minimise: not told twice
    frame();
    EXPECT_TRUE(front.paused());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    EXPECT_FALSE(front.paused());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"no focus", "pause", "resume", "focus"}));
}

TEST_F(WindowFrontEndTest, TheWindowsCloseEndsTheGame) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    frame();
    EXPECT_TRUE(engine.quitRequested());
}

// A finger's press, slide and lift make the same pointer events as the mouse's
// at the same place of the window.
TEST_F(WindowFrontEndTest, AFingerSteersThePointerLikeTheMouse) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
    mouse(SDL_MOUSEBUTTONDOWN, 320, 360);
    frame();
    const auto mouseDown = pointerEvents();
    mouse(SDL_MOUSEMOTION, 640, 180);
    mouse(SDL_MOUSEBUTTONUP, 640, 180);
    frame();
    const auto mouseRest = pointerEvents();
    ASSERT_EQ(mouseDown, (std::vector<std::string>{"down 320,360"}));
    ASSERT_EQ(mouseRest, (std::vector<std::string>{"move 640,180", "up 640,180"}));

    finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f);
    frame();
    EXPECT_EQ(pointerEvents(), mouseDown);
    EXPECT_TRUE(input.pointer().wentDown());
    EXPECT_TRUE(input.pointer().isDown());
    finger(SDL_FINGERMOTION, 5, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 5, 0.5f, 0.25f);
    frame();
    EXPECT_EQ(pointerEvents(), mouseRest);
    EXPECT_TRUE(input.pointer().wentUp());
    EXPECT_FALSE(input.pointer().isDown());
    EXPECT_EQ(input.pointer().pressCount(), 2u);
}

// A second finger on the glass, the mouse events SDL makes up from a touch and
// the touches it makes up from the mouse never press again: one touch, one jump.
TEST_F(WindowFrontEndTest, OnlyTheFirstFingerPresses) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);  // SDL's copy of the same touch
    finger(SDL_FINGERDOWN, 2, 0.8f, 0.8f);                    // a thumb resting on the screen
    frame();
    EXPECT_EQ(pointerEvents(), (std::vector<std::string>{"down 640,360"}));
    finger(SDL_FINGERMOTION, 2, 0.9f, 0.9f);
    finger(SDL_FINGERUP, 2, 0.9f, 0.9f);
    finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);  // the thumb taps while the first finger stays
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, 2);  // the same id on another touch device is another finger
    frame();
    EXPECT_TRUE(pointerEvents().empty());
    EXPECT_TRUE(input.pointer().isDown());
    finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_EQ(pointerEvents(), (std::vector<std::string>{"up 640,360"}));
    EXPECT_EQ(input.pointer().pressCount(), 1u);

    // A touch SDL made up from a mouse click: the click itself is the press.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 0, 100.0f / 1280.0f, 100.0f / 720.0f, SDL_MOUSE_TOUCHID);
    frame();
    EXPECT_EQ(pointerEvents(), (std::vector<std::string>{"down 100,100"}));
    EXPECT_EQ(input.pointer().pressCount(), 2u);
}

// The phone's back key and the desktop's Escape are the one back key.
TEST_F(WindowFrontEndTest, TheAndroidBackKeyIsTheBackKey) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    for (SDL_Keycode code : {SDLK_AC_BACK, SDLK_ESCAPE}) {
        SCOPED_TRACE(SDL_GetKeyName(code));
        key(SDL_KEYDOWN, code);
        frame();
        EXPECT_TRUE(input.keys().keyDown(Key::back));
        key(SDL_KEYUP, code);
        frame();
        EXPECT_TRUE(input.keys().keyUp(Key::back));
    }
}

// Each of the phone's lifecycle events, with what the engine's modules hear and
// whether the store is written at once.
struct PhoneEvent {
    SDL_EventType event;
    std::vector<std::string> heard;
    bool paused;
    bool writes;
};

class PhoneLifecycle : public WindowFrontEndTest, public ::testing::WithParamInterface<PhoneEvent> {};

TEST_P(PhoneLifecycle, PausesAndWritesTheStoreAsTheWindowDoes) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    const PhoneEvent& c = GetParam();
    if (c.event == SDL_APP_DIDENTERFOREGROUND) {  // back from the background
        app(SDL_APP_WILLENTERBACKGROUND);
        frame();
        recorder.heard.clear();
    }
    store->setInt("Score", 12);
    const int flushesBefore = lifecycle.flushes();
    app(c.event);
    front.pumpEvents(engine, ui, sdlInput);  // written before any frame runs
    EXPECT_EQ(recorder.heard, c.heard);
    EXPECT_EQ(front.paused(), c.paused);
    EXPECT_EQ(lifecycle.flushes() - flushesBefore, c.writes ? 1 : 0);
    EXPECT_EQ(store->hasPendingChanges(), !c.writes);
    EXPECT_FALSE(engine.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Events, PhoneLifecycle,
    ::testing::Values(PhoneEvent{SDL_APP_WILLENTERBACKGROUND, {"pause"}, true, true},
                      PhoneEvent{SDL_APP_DIDENTERFOREGROUND, {"resume"}, false, false},
                      PhoneEvent{SDL_APP_LOWMEMORY, {}, false, true}));

TEST_F(WindowFrontEndTest, TheSystemEndingTheAppQuitsIt) {
    ASSERT_TRUE(videoReady) << SDL_GetError();
    app(SDL_APP_TERMINATING);
    frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
