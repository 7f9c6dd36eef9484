/*
 * Publishes the key and pointer state to the engine on construction and starts a new frame for
 * both at each input poll.
 */
#include "platform/input/input_module.h"

#include "platform/core/engine.h"

namespace platform::input {

InputModule::InputModule(Engine& engine) : engine_(engine) {
    engine_.provide<Keys>(&keys_);
    engine_.provide<Pointer>(&pointer_);
}

InputModule::~InputModule() {
    // Withdraws a service only while it is still this module's own, so a replacement stays
    // registered.
    if (engine_.service<Keys>() == &keys_) engine_.provide<Keys>(nullptr);
    if (engine_.service<Pointer>() == &pointer_) engine_.provide<Pointer>(nullptr);
}

void InputModule::pollInput(Engine&) {
    keys_.startFrame();
    pointer_.startFrame();
}

}  // namespace platform::input
