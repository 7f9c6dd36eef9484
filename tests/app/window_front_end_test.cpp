// The window's events reach the right places: typing goes to the focused field
// and not to the game's keys, the back key always reaches the game, and the
// window's focus and minimise reach the engine's lifecycle hooks once each.
// SDL's dummy video driver makes a real event queue without a display.

#include "app/window_front_end.h"

#include "platform/assembly/engine_assembly.h"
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
          sdlInput(input.keys(), input.pointer(), [](platform::Vec2 point) { return point; }) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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
    app::WindowFrontEnd front;
    platform::ui::InputField* field = nullptr;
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

}  // namespace
