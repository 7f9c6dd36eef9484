#pragma once
// Plain values shared by the physics world and the physics components. Box2D
// stays behind the world's implementation: nothing here includes it, so game
// code never sees a b2 type. Units are metres, seconds and radians.

#include <cstdint>
#include <variant>

#include "platform/core/vec.h"

namespace platform::physics {

using platform::Vec2;

// A body's place in the world: position and rotation about z (radians).
struct Pose {
    Vec2 position;
    float angle = 0.0f;
    friend bool operator==(const Pose&, const Pose&) = default;
};

// Opaque owner ids. The engine chooses them (one per body owner and one per
// collider component); the world only keys its records by them.
using BodyKey = std::uint64_t;
using ColliderKey = std::uint64_t;

inline constexpr int kLayerCount = 32;

enum class BodyType { Static, Kinematic, Dynamic };

// Axes the simulation may not change. Moving the owner's transform still
// moves a frozen body (that is a teleport, not simulation).
struct Constraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezeRotation = false;
    friend bool operator==(const Constraints&, const Constraints&) = default;
    bool any() const { return freezePositionX || freezePositionY || freezeRotation; }
};

// Shapes are given in the body's own frame.
struct BoxShape {
    Vec2 center;
    Vec2 halfSize{0.5f, 0.5f};
    float angle = 0.0f;
    friend bool operator==(const BoxShape&, const BoxShape&) = default;
};

struct CircleShape {
    Vec2 center;
    float radius = 0.5f;
    friend bool operator==(const CircleShape&, const CircleShape&) = default;
};

enum class CapsuleDirection { Vertical, Horizontal };

// A stadium: `size` is the full width and height of its bounding box; the
// rounded ends lie along `direction`. A capsule whose length is not greater
// than its width is a circle.
struct CapsuleShape {
    Vec2 center;
    Vec2 size{0.5f, 1.0f};
    CapsuleDirection direction = CapsuleDirection::Vertical;
    float angle = 0.0f;
    friend bool operator==(const CapsuleShape&, const CapsuleShape&) = default;
};

using Shape = std::variant<BoxShape, CircleShape, CapsuleShape>;

struct BodySettings {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float gravityScale = 1.0f;
    // Zero or less: the mass follows from the shapes (density 1 per square metre).
    float mass = 0.0f;
    Constraints constraints;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
};

struct ColliderSettings {
    Shape shape = BoxShape{};
    bool isTrigger = false;
    int layer = 0;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;
};

enum class ContactPhase { Began, Ended };

// One collider pair that started or stopped touching. `a` < `b` by key; the
// generations tell whether each collider is still the one that touched
// (a collider that was disabled, reshaped into new fixtures or removed since
// has a newer generation, and its stale events are dropped).
struct PairEvent {
    ColliderKey a = 0;
    ColliderKey b = 0;
    std::uint32_t generationA = 0;
    std::uint32_t generationB = 0;
    ContactPhase phase = ContactPhase::Began;
    bool trigger = false;
    friend bool operator==(const PairEvent&, const PairEvent&) = default;
};

}  // namespace platform::physics
