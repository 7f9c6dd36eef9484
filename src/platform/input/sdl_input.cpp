/*
 * Turns SDL keyboard, mouse and touch events into calls on the shared Keys and Pointer. feed picks
 * out the events that count, and pointer positions pass through toReference_ before they reach the
 * Pointer. For touch, primaryFinger_ remembers the finger in charge from its down event to its up
 * event.
 */
#include "platform/input/sdl_input.h"

#include <SDL_touch.h>
#include <SDL_video.h>

#include <utility>

namespace platform::input {
namespace {

// SDL marks the mouse events it synthesises from touches with this id.
constexpr Uint32 touchMouseId = static_cast<Uint32>(-1);

// SDL gives finger positions as fractions of the window, so 0.5 across a window 1280 wide becomes
// 640, the same units as mouse events. If the window is not found, the 1 by 1 size leaves the
// fractions as they are.
Vec2 fingerToWindow(const SDL_TouchFingerEvent& finger) {
    int width = 1;
    int height = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID); window != nullptr) {
        SDL_GetWindowSize(window, &width, &height);
    }
    return {finger.x * static_cast<float>(width), finger.y * static_cast<float>(height)};
}

}  // namespace

// Keeps references to both state objects, so they must outlive this one.
SdlInput::SdlInput(Keys& keys, Pointer& pointer, WindowToReference toReference)
    : keys_(keys), pointer_(pointer), toReference_(std::move(toReference)) {}

std::optional<Key> SdlInput::keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE: return Key::space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::enter;
        case SDLK_BACKSPACE: return Key::backspace;
        case SDLK_DELETE: return Key::del;
        case SDLK_LEFT: return Key::left;
        case SDLK_RIGHT: return Key::right;
        case SDLK_HOME: return Key::home;
        case SDLK_END: return Key::end;
        case SDLK_TAB: return Key::tab;
        default: return std::nullopt;
    }
}

// False whenever no finger is in charge, so stray moves and ups are dropped.
bool SdlInput::isPrimary(const SDL_TouchFingerEvent& finger) const {
    return primaryFinger_ && primaryFinger_->touch == finger.touchId && primaryFinger_->finger == finger.fingerId;
}

// Without a converter, window coordinates go to the pointer unchanged.
void SdlInput::pointerDown(Vec2 window) { pointer_.press(toReference_ ? toReference_(window) : window); }
void SdlInput::pointerMove(Vec2 window) { pointer_.moveTo(toReference_ ? toReference_(window) : window); }
void SdlInput::pointerUp(Vec2 window) { pointer_.release(toReference_ ? toReference_(window) : window); }

bool SdlInput::feed(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> key = keyOf(event.key.keysym.sym);
            // A key outside the table is reported as not handled, and the key state stays as it
            // was.
            if (!key) return false;
            if (event.type == SDL_KEYDOWN) {
                keys_.press(*key);
            } else {
                keys_.release(*key);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == touchMouseId || event.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                pointerDown(at);
            } else {
                pointerUp(at);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == touchMouseId) return false;
            // Motion is passed on whether or not a button is down, so the pointer position also
            // follows a hovering mouse.
            pointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            return true;
        }
        case SDL_FINGERDOWN: {
            // Touches SDL makes up from the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS)
            // would press a second time for one click.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            if (primaryFinger_) return false;  // only the first finger steers
            // Stays claimed until this same finger lifts. A second finger still resting on the
            // glass is not promoted then, because only a new down event claims the role.
            primaryFinger_ = Finger{event.tfinger.touchId, event.tfinger.fingerId};
            pointerDown(fingerToWindow(event.tfinger));
            return true;
        }
        case SDL_FINGERMOTION: {
            if (!isPrimary(event.tfinger)) return false;
            pointerMove(fingerToWindow(event.tfinger));
            return true;
        }
        case SDL_FINGERUP: {
            if (!isPrimary(event.tfinger)) return false;
            // Frees the role so that the next finger to touch down can steer.
            primaryFinger_.reset();
            pointerUp(fingerToWindow(event.tfinger));
            return true;
        }
        default: return false;
    }
}

}  // namespace platform::input
