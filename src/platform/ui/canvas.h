#pragma once
// The root of a screen-space UI: its rectangle is the safe area of the reference
// screen (1080 tall, as wide as the aspect; all of it without insets). Canvases are drawn after the world, in
// order of sortingOrder (then creation), each one's objects depth first, so a
// later sibling covers an earlier one; clicks go to the top-most.

#include "platform/core/component.h"

namespace platform::ui {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    std::string typeName() const override { return "Canvas"; }
};

}  // namespace platform::ui
