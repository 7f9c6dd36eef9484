#pragma once
// Turns a collider's shape into the Box2D shapes of its fixtures. Private to
// the physics module (it includes Box2D).

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/physics_types.h"

namespace platform::physics::detail {

// One Box2D shape: a circle or a convex polygon.
struct PrimitiveShape {
    // Box2D leaves the unused polygon corners unset; they are cleared so that
    // copying a shape never reads undefined values.
    PrimitiveShape() {
        for (int i = 0; i < b2_maxPolygonVertices; ++i) {
            polygon.m_vertices[i].SetZero();
            polygon.m_normals[i].SetZero();
        }
    }

    bool isCircle = false;
    b2CircleShape circle;
    b2PolygonShape polygon;

    const b2Shape& shape() const {
        if (isCircle) return circle;
        return polygon;
    }
};

// The smallest half extent or radius a shape gets: Box2D needs shapes with an
// area, so a zero or negative size from a scene becomes a tiny shape.
inline constexpr float kMinimumExtent = 0.001f;

// A box is one polygon, a circle one circle, a capsule two circles and the box
// between them (or a single circle when it is no longer than it is wide).
std::vector<PrimitiveShape> buildShapes(const Shape& shape);

// Overwrites the shapes of existing fixtures when the new shape has the same
// primitives (same count, same kinds). Returns false, touching nothing, when
// the fixtures have to be rebuilt instead.
bool reshapeInPlace(const std::vector<b2Fixture*>& fixtures, const std::vector<PrimitiveShape>& shapes);

}  // namespace platform::physics::detail
