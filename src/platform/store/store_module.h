#pragma once
// The store as part of the frame: the changed keys go to disk at the end of
// every frame, and the journal is folded into the file where a slow frame goes
// unnoticed (after a scene load, when the app goes to the background, at quit).
//
//   auto store = platform::PrefsStore::open(dataDir / "prefs.sqlite");
//   platform::store::StoreModule storeModule(engine, *store);
//   ... engine.service<platform::PrefsStore>() reaches it from game code.
//
// Constructing it registers it with the engine and offers the store as a
// service; destroying it flushes and takes both back.

#include "platform/core/engine_module.h"
#include "platform/store/prefs_store.h"

namespace platform {
class Engine;
}

namespace platform::store {

class StoreModule final : public EngineModule {
public:
    StoreModule(Engine& engine, PrefsStore& store);
    ~StoreModule() override;
    StoreModule(const StoreModule&) = delete;
    StoreModule& operator=(const StoreModule&) = delete;

    void endOfFrame(Engine&) override;
    void sceneLoaded(Engine&, Scene&) override;
    void pauseChanged(Engine&, bool paused) override;
    void quitting(Engine&) override;

private:
    Engine& engine_;
    PrefsStore& store_;
};

}  // namespace platform::store
