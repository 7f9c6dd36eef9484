/*
 * Turns a box, circle or capsule into the Box2D primitives that make up a collider's fixtures, and
 * can write new primitives over existing fixtures. buildShapes() picks the builder by the
 * variant's type, and each size is raised to a minimum extent on the way. The order of a capsule's
 * parts is fixed, because reshapeInPlace() pairs fixtures and primitives by index.
 */
#include "platform/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

namespace platform::physics::detail {
namespace {

// The sign is dropped first: -2 gives 2, and 0 gives 0.001.
float extent(float value) { return std::max(std::fabs(value), kMinimumExtent); }

b2Vec2 toB2(Vec2 v) { return b2Vec2(v.x, v.y); }

PrimitiveShape circle(Vec2 center, float radius) {
    PrimitiveShape out;
    out.isCircle = true;
    out.circle.m_p = toB2(center);
    out.circle.m_radius = extent(radius);
    return out;
}

PrimitiveShape box(Vec2 center, Vec2 halfSize, float angle) {
    PrimitiveShape out;
    out.polygon.SetAsBox(extent(halfSize.x), extent(halfSize.y), toB2(center), angle);
    return out;
}

// The default size (0.5, 1), upright, gives radius 0.25 and half segment 0.25: circles 0.25 above
// and below the centre, and a box with half size (0.25, 0.25) between them.
std::vector<PrimitiveShape> capsule(const CapsuleShape& c) {
    const bool vertical = c.direction == CapsuleDirection::Vertical;
    const float width = std::fabs(vertical ? c.size.x : c.size.y);
    const float length = std::fabs(vertical ? c.size.y : c.size.x);
    const float radius = width * 0.5f;
    const float halfSegment = length * 0.5f - radius;
    // Too short for a box between the ends. A size of (1, 1) has half segment 0 and becomes one
    // circle of radius 0.5.
    if (halfSegment <= kMinimumExtent) return {circle(c.center, std::max(radius, length * 0.5f))};

    // The segment between the two end circles, rotated with the capsule.
    const b2Rot rot(c.angle);
    const b2Vec2 axis = vertical ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
    const b2Vec2 offset = halfSegment * b2Mul(rot, axis);
    const b2Vec2 center = toB2(c.center);
    const b2Vec2 top = center + offset;
    const b2Vec2 bottom = center - offset;
    const Vec2 boxHalf = vertical ? Vec2{radius, halfSegment} : Vec2{halfSegment, radius};
    return {circle(Vec2{top.x, top.y}, radius), circle(Vec2{bottom.x, bottom.y}, radius),
            box(c.center, boxHalf, c.angle)};
}

struct Builder {
    std::vector<PrimitiveShape> operator()(const BoxShape& b) const { return {box(b.center, b.halfSize, b.angle)}; }
    std::vector<PrimitiveShape> operator()(const CircleShape& c) const { return {circle(c.center, c.radius)}; }
    std::vector<PrimitiveShape> operator()(const CapsuleShape& c) const { return capsule(c); }
};

}  // namespace

std::vector<PrimitiveShape> buildShapes(const Shape& shape) { return std::visit(Builder{}, shape); }

bool reshapeInPlace(const std::vector<b2Fixture*>& fixtures, const std::vector<PrimitiveShape>& shapes) {
    if (fixtures.size() != shapes.size()) return false;
    // All kinds are compared before anything is written, so a mismatch in a later fixture cannot
    // leave the collider half reshaped.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const bool fixtureIsCircle = fixtures[i]->GetType() == b2Shape::e_circle;
        if (fixtureIsCircle != shapes[i].isCircle) return false;
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The casts below rely on the kind check above. Assigning the shape does not make Box2D
        // update the body's mass or the broad-phase bounds.
        b2Shape* target = fixtures[i]->GetShape();
        if (shapes[i].isCircle) {
            *static_cast<b2CircleShape*>(target) = shapes[i].circle;
        } else {
            *static_cast<b2PolygonShape*>(target) = shapes[i].polygon;
        }
    }
    return true;
}

}  // namespace platform::physics::detail
