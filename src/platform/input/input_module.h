#pragma once
// The keyboard and the primary pointer as part of the frame: both start their
// frame first thing (DESIGN: "Poll input"), so "went down this frame" holds for
// every component of the frame. The game reaches them as engine services:
// engine.service<input::Keys>(), engine.service<input::Pointer>().

#include "platform/core/engine_module.h"
#include "platform/input/keys.h"
#include "platform/input/pointer.h"

namespace platform {
class Engine;
}

namespace platform::input {

class InputModule : public EngineModule {
public:
    // Provides the key and pointer state as services of `engine`.
    explicit InputModule(Engine& engine);
    ~InputModule() override;

    Keys& keys() { return keys_; }
    Pointer& pointer() { return pointer_; }

    void pollInput(Engine&) override;

private:
    Engine& engine_;
    Keys keys_;
    Pointer pointer_;
};

}  // namespace platform::input
