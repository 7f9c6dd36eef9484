#pragma once
// How the other engine modules (input, physics, HTTP, store, render, audio)
// take part in the frame without the core knowing them. A module overrides the
// hooks it needs and is registered with Engine::addModule; hooks run in
// registration order.
//
// The frame: 1 pollInput; 2 per fixed step: components' fixedUpdate, then
// physicsStep, then dispatchContacts; 3 components' update; 4 beforeTasks (the
// HTTP client is polled here), then the task phase; 5 deferred destroys, scene
// changes, then endOfFrame (the store flush); 6 render.

namespace platform {

class Engine;
class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void pollInput(Engine&) {}
    virtual void physicsStep(Engine&, float /*fixedDeltaTime*/) {}
    virtual void dispatchContacts(Engine&) {}
    virtual void beforeTasks(Engine&) {}
    virtual void endOfFrame(Engine&) {}
    // Called every frame, headless too: a renderer that has no window decides for
    // itself (it may still draw for a screenshot).
    virtual void render(Engine&) {}

    // A scene has been built and its created callbacks have run.
    virtual void sceneLoaded(Engine&, Scene&) {}
    // A scene is about to end: its components' onDestroy follow.
    virtual void sceneUnloading(Engine&, Scene&) {}
    // Its objects are gone; the Scene itself goes right after this call.
    virtual void sceneUnloaded(Engine&, Scene&) {}

    // The application lost or regained focus; went to the background or came back.
    virtual void focusChanged(Engine&, bool /*hasFocus*/) {}
    virtual void pauseChanged(Engine&, bool /*paused*/) {}
    // The engine is shutting down (a quit request or the end of main). Every scene
    // has already ended (their onDestroy may have written keys): flush now.
    virtual void quitting(Engine&) {}
};

}  // namespace platform
