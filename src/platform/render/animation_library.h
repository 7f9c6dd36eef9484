#pragma once
// Animation controllers by resource path ("Animation/0", "Animation/rhino",
// "Animation/Text"), each file read once and shared. The resource rules (which
// folder "Animation/" maps to) belong to platform::Resources; frame sprites come
// from the sprite library. A path that cannot be loaded yields nothing, logged
// once: the caller then has no controller.

#include "platform/render/animation_loader.h"
#include "platform/render/sprite_library.h"

#include <map>
#include <string>
#include <string_view>

namespace platform {
class Resources;
}

namespace platform::render {

class AnimationLibrary {
public:
    AnimationLibrary(const Resources& resources, SpriteLibrary& sprites);

    AnimationControllerRef get(std::string_view resourcePath);
    // A controller made in code (a tool, a test) under a path of its choice.
    void add(std::string resourcePath, AnimationControllerRef controller);

private:
    const Resources& resources_;
    SpriteLibrary& sprites_;
    std::map<std::string, AnimationControllerRef, std::less<>> controllers_;
};

}  // namespace platform::render
