/*
 * Assembles the player from the RunnerBody constants: a root object with the body, capsule,
 * rendering and controller, then a child with the ground box.
 */
#include "world/levels/runner_object.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "run/grounded.h"
#include "run/move_sc.h"
#include "world/levels/runner_body.h"

namespace game::levels {

platform::GameObject& buildRunnerObject(platform::Scene& scene) {
    platform::GameObject& player = scene.createObject("player");
    player.setTag("Player");
    // The y is groundTop plus standingHeight, -3 + 0.844 = -2.156, which puts the bottom edge of
    // the ground box on the surface.
    player.transform().setPosition({runnerStart.x, runnerStart.y, 0.0f});
    auto& body = player.addComponent<platform::physics::Rigidbody2D>();
    body.setBodyType(platform::physics::BodyType::Dynamic);
    body.setMass(RunnerBody::mass);
    body.setGravityScale(RunnerBody::gravityScale);
    // Rotation is frozen so that contacts cannot tip the runner over; both axes stay free for
    // jumps and pushes.
    body.setConstraints({.freezePositionX = false, .freezePositionY = false, .freezeRotation = true});
    // Lying, as the run scenes have it: a standing capsule wider than tall
    // would be a circle as wide. No friction: the world slides under the runner.
    auto& capsule = player.addComponent<platform::physics::CapsuleCollider2D>();
    capsule.setDirection(platform::physics::CapsuleDirection::Horizontal);
    capsule.setSize(RunnerBody::capsuleSize);
    capsule.setFriction(0.0f);
    player.addComponent<platform::render::SpriteRenderer>().setSortingOrder(5);
    player.addComponent<platform::render::Animator>();
    player.addComponent<move_sc>();

    platform::GameObject& sensor = scene.createObject("groundCheck", player);
    sensor.setTag("theGroundCheck");
    auto& box = sensor.addComponent<platform::physics::BoxCollider2D>();
    box.setSize(RunnerBody::sensorSize);
    // The box spans y from -0.844 to -0.644, while the capsule ends at -0.517, so the box meets
    // the ground first and carries the runner.
    box.setOffset(RunnerBody::sensorOffset);
    box.setFriction(0.0f);
    sensor.addComponent<platform::render::Animator>();
    sensor.addComponent<grounded>();
    return player;
}

}  // namespace game::levels
