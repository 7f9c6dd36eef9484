/*
 * Loads controllers on first request by passing the resource's text to the parser, with the sprite
 * library resolving frames, and answers later requests from a map.
 */
#include "platform/render/animation_library.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace platform::render {

AnimationLibrary::AnimationLibrary(const Resources& resources, SpriteLibrary& sprites)
    : resources_(resources), sprites_(sprites) {}

AnimationControllerRef AnimationLibrary::get(std::string_view resourcePath) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    if (const auto found = controllers_.find(resourcePath); found != controllers_.end()) return found->second;

    AnimationControllerRef controller;
    // Resources logs a path it cannot resolve; a file that is there but wrong is ours to report.
    if (const std::optional<std::string> text = resources_.readText(resourcePath)) {
        AnimationLoadResult result = parseAnimationController(
            resourcePath, *text, [this](std::string_view path) { return sprites_.get(path); });
        if (result.controller) {
            controller = std::move(result.controller);
        } else {
            log::error("animation controller refused: " + result.error);
        }
    }
    // A failure is stored as null too, so later calls neither read the file nor log again.
    controllers_.emplace(std::string(resourcePath), controller);
    return controller;
}

void AnimationLibrary::add(std::string resourcePath, AnimationControllerRef controller) {
    // Replaces what the path held, including a remembered failure.
    controllers_[std::move(resourcePath)] = std::move(controller);
}

}  // namespace platform::render
