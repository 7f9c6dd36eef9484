#pragma once
// The material of one sprite renderer: how its picture is laid on its
// rectangle. Each renderer has its own, so sliding one background never moves
// another that shows the same picture.

#include "platform/core/vec.h"

namespace platform::render {

class Material {
public:
    // The picture's offset in texture widths (x) and heights (y). The picture
    // repeats: a growing x slides it to the left, and any value, however large,
    // shows a seamless picture.
    Vec2 mainTextureOffset() const { return mainTextureOffset_; }
    void setMainTextureOffset(Vec2 offset) { mainTextureOffset_ = offset; }

private:
    Vec2 mainTextureOffset_{};
};

}  // namespace platform::render
