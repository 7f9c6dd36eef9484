#include "platform/render/screen_geometry.h"

namespace platform::render {
namespace {

// One screen per process: the game draws to one window or one headless picture.
ScreenLayout& screen() {
    static ScreenLayout layout;
    return layout;
}

SafeInsets& insets() {
    static SafeInsets value;
    return value;
}

}  // namespace

const ScreenLayout& currentScreen() { return screen(); }
void setCurrentScreen(const ScreenLayout& layout) { screen() = layout; }

SafeInsets safeAreaInsets() { return insets(); }
void setSafeAreaInsets(SafeInsets value) { insets() = value; }

}  // namespace platform::render
