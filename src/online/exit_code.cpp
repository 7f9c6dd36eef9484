/*
 * Turns a press of the back key into one step outwards: hide an open panel, load the main page, or
 * quit. Both components test the key at every update, and one press leads to one step at most.
 */
#include "online/exit_code.h"

#include "online/main_page_script.h"
#include "online/scene_objects.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_registry.h"
#include "platform/input/keys.h"

namespace game::online {
namespace {

bool backKeyWentDown(const platform::Component& component) {
    const platform::input::Keys* keys = component.engine().service<platform::input::Keys>();
    // With no key service this reads as no press, so both updates do nothing.
    return keys != nullptr && keys->keyDown(platform::input::Key::back);
}

constexpr int mainPageIndex = 0;

}  // namespace

void ExitCode2::update() {
    if (!backKeyWentDown(*this)) return;
    // Looked up at each press: the page's script of this scene.
    platform::GameObject* camera = find("Main Camera");
    mainPageScript* page = camera != nullptr ? camera->getComponent<mainPageScript>() : nullptr;
    // Without the page script the panels can't be checked, so the press is ignored rather than
    // quitting over an open one.
    if (page == nullptr) return;
    for (const mainPageScript::Object* panel : {&page->createUser, &page->selectUser, &page->highScoreBoard}) {
        if (objects::isShown(*panel)) {
            objects::show(*panel, false);
            return;
        }
    }
    engine().quit();
}

void ExitCode::update() {
    if (!backKeyWentDown(*this)) return;
    if (scenes().activeIndex() == mainPageIndex) {
        engine().quit();
        return;
    }
    scenes().load(mainPageIndex);
}

}  // namespace game::online
