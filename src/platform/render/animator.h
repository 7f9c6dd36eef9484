#pragma once
// Plays an animation controller on its object: every frame it moves the
// controller's current state on and gives the object's SpriteRenderer the frame
// to show, and sets the object's scale where the state has a scale curve.
//
// The controller comes by resource path ("Animation/0", "Animation/rhino",
// "Animation/Text") or is removed; without one the animator touches nothing, so
// the sprite stays as the game set it. The rules of playing (reloading the same
// controller keeps it running, the speed survives controller changes) are in
// animation_player.h.
//
// The render module plays every animator once per frame after the components'
// updates and the tasks, so what the game sets in a frame shows in that frame.

#include "platform/core/component.h"
#include "platform/render/animation_player.h"

#include <set>
#include <string>
#include <string_view>

namespace platform::render {

class Animator : public Component {
public:
    Animator() = default;
    // The controller to load when the animator is created ("" for none).
    explicit Animator(std::string controllerPath);

    // Loads the controller at a resource path; a path that cannot be loaded
    // (logged once) leaves the animator without a controller.
    void setController(std::string_view resourcePath);
    void setController(AnimationControllerRef controller);
    void removeController();
    bool hasController() const { return player_.hasController(); }
    // The resource path of the controller playing, "" without one.
    std::string controllerPath() const;

    // Parameters the controller does not declare are ignored (logged once each).
    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;

    float speed() const { return player_.speed(); }
    void setSpeed(float speed) { player_.setSpeed(speed); }

    const AnimationPlayer& player() const { return player_; }

    // One step of `seconds` of game time and its effect on the object (the render
    // module calls it each frame).
    void play(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void describe(nlohmann::json& out) const override;
    std::string typeName() const override { return "Animator"; }

private:
    void apply();

    std::string initialPath_;
    AnimationPlayer player_;
    std::set<std::string, std::less<>> reportedParameters_;
};

}  // namespace platform::render
