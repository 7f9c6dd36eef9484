#pragma once
// Reads an animation controller from its data file (JSON, format in
// assets/animation/README.md). Every mistake in a file is reported with the
// file's name and the place of the mistake ("Animation/0: state \"jump\": frame 2:
// sprite \"fox/jump_2.svg\" cannot be loaded"), and nothing half-read is returned.

#include "platform/render/animation_controller.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::render {

using AnimationControllerRef = std::shared_ptr<const AnimationController>;

struct AnimationLoadResult {
    AnimationControllerRef controller;  // null on error
    std::string error;                  // empty on success
};

// The sprite a frame names (a path below assets/sprites/), or null if it has none.
using SpriteResolver = std::function<SpriteRef(std::string_view path)>;

// `name` is the resource path, used in messages and kept in the controller.
AnimationLoadResult parseAnimationController(std::string_view name, std::string_view text,
                                             const SpriteResolver& sprites);

}  // namespace platform::render
