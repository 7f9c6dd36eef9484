#pragma once
// The runner of a run scene as the levels expect it: the object "player"
// (tag "Player") with its body, capsule, sprite renderer, animator and the
// player controller, and its child "groundCheck" (tag "theGroundCheck") with
// the ground sensor. The body's numbers are RunnerBody's. A run scene fills the
// controller's references afterwards; the level rig leaves them empty.

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace game::levels {

platform::GameObject& buildRunnerObject(platform::Scene& scene);

}  // namespace game::levels
