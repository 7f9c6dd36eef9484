/*
 * Connects an animation player to its game object. Controllers come by path from the engine's
 * AnimationLibrary service or are handed in directly, and the player holds all playback state.
 * While enabled, the animator is registered with the render module, whose end-of-frame pass calls
 * play(); that advances the player and then writes its frame to the SpriteRenderer and its scale
 * to the transform.
 */
#include "platform/render/animator.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/animation_library.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_renderer.h"

#include <nlohmann/json.hpp>

namespace platform::render {

Animator::Animator(std::string controllerPath) : initialPath_(std::move(controllerPath)) {}

void Animator::awake() {
    if (!initialPath_.empty()) setController(initialPath_);
}

void Animator::setController(std::string_view resourcePath) {
    AnimationLibrary* library = engine().service<AnimationLibrary>();
    if (library == nullptr) {
        log::error("animator on \"" + gameObject().name() + "\": no animation library to load \"" +
                   std::string(resourcePath) + "\" from");
        // Dropping the current controller makes a missing library end like a failed load, instead
        // of letting the previous animation run on.
        player_.setController(nullptr);
        return;
    }
    setController(library->get(resourcePath));
}

// The new controller shows when the animators next play (at the end of this
// frame), so a sprite set right after loading it holds until then.
void Animator::setController(AnimationControllerRef controller) { player_.setController(std::move(controller)); }

void Animator::removeController() { player_.setController(nullptr); }

std::string Animator::controllerPath() const {
    return player_.controller() ? player_.controller()->name : std::string();
}

void Animator::setBool(std::string_view parameter, bool value) {
    // The player refuses a value for two reasons, and having no controller is the quiet one.
    // Reported names are kept across controller changes, so a name missing from two controllers is
    // logged once in total.
    if (player_.setBool(parameter, value) || !player_.hasController()) return;
    if (reportedParameters_.insert(std::string(parameter)).second) {
        log::warning("animator on \"" + gameObject().name() + "\": controller " + controllerPath() +
                     " has no parameter \"" + std::string(parameter) + "\"");
    }
}

// Gives false both for an unknown parameter and for no controller; player().getBool() tells these
// apart from a stored false.
bool Animator::getBool(std::string_view parameter) const { return player_.getBool(parameter).value_or(false); }

void Animator::play(float seconds) {
    if (!player_.hasController()) return;
    player_.advance(seconds);
    apply();
}

void Animator::apply() {
    if (!player_.hasController()) return;
    // A null frame leaves the renderer's present sprite in place rather than clearing it.
    if (SpriteRef frame = player_.frame()) {
        if (SpriteRenderer* renderer = gameObject().getComponent<SpriteRenderer>()) renderer->setSprite(std::move(frame));
    }
    if (const std::optional<Vec2> scale = player_.scale()) {
        // Scale curves carry x and y alone, so the object's own z scale is read back and kept.
        const Vec3 current = transform().localScale();
        transform().setLocalScale(Vec3{scale->x, scale->y, current.z});
    }
}

void Animator::onEnable() {
    if (RenderModule* module = engine().findModule<RenderModule>()) module->add(*this);
}

void Animator::onDisable() {
    if (RenderModule* module = engine().findModule<RenderModule>()) module->remove(*this);
}

void Animator::describe(nlohmann::json& out) const {
    if (!player_.hasController()) {
        out["controller"] = nullptr;
        return;
    }
    out["controller"] = controllerPath();
    out["state"] = std::string(player_.stateName());
    out["speed"] = player_.speed();
}

}  // namespace platform::render
