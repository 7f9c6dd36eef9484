/*
 * Ties the store to the engine's frame: a flush at each frame's end, a checkpoint at the slower
 * moments. It holds references only, so engine and store must both outlive it.
 */
#include "platform/store/store_module.h"

#include "platform/core/engine.h"

namespace platform::store {

StoreModule::StoreModule(Engine& engine, PrefsStore& store) : engine_(engine), store_(store) {
    engine_.provide<PrefsStore>(&store_);
    engine_.addModule(*this);
}

StoreModule::~StoreModule() {
    store_.flush();
    engine_.removeModule(*this);
    // Another store may have been provided since; that one stays.
    if (engine_.service<PrefsStore>() == &store_) engine_.provide<PrefsStore>(nullptr);
}

void StoreModule::endOfFrame(Engine&) { store_.flush(); }

void StoreModule::sceneLoaded(Engine&, Scene&) { store_.checkpoint(); }

void StoreModule::pauseChanged(Engine&, bool paused) {
    // A phone may end an app in the background without another word.
    if (paused) store_.checkpoint();
}

void StoreModule::quitting(Engine&) { store_.checkpoint(); }

}  // namespace platform::store
