/*
 * Builds a minimal scene from a camera and a title, and leaves the store's first start-up to a
 * component on the camera.
 */
#include "scenes/placeholder_main.h"

#include "platform/core/game_object.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "progress/first_start_up.h"

#include <nlohmann/json.hpp>

namespace scenes {

void PlaceholderText::describe(nlohmann::json& out) const { out["text"] = text_; }

void PlaceholderMainPage::start() {
    platform::PrefsStore* store = engine().service<platform::PrefsStore>();
    if (store == nullptr) {
        // Without a store the start-up is skipped with an error, and the scene stays open.
        platform::log::error("main page: no progress store");
        return;
    }
    progress::runFirstStartUp(*store);
}

void buildPlaceholderMain(platform::Scene& scene) {
    platform::GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    // The store is touched in this component's `start`, not while the scene is being built.
    camera.addComponent<PlaceholderMainPage>();

    platform::GameObject& title = scene.createObject("title");
    title.transform().setPosition({0.0f, 2.0f, 0.0f});
    title.addComponent<PlaceholderText>("Runner");
}

}  // namespace scenes
