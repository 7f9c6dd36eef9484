/*
 * Composes world positions, rotations and scales from stored local values by walking the parent
 * chain, and converts world values back into local ones. Nothing is cached, so a change to a
 * parent shows in its descendants at the next read. The world setters store a local value computed
 * against the current parent, which is why setParent() relinks first and restores the world values
 * after. parent_ and the parent's children_ describe the same link and have to change together.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/angles.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {
namespace {

// Turns counter-clockwise with y up: (1, 0) by 90 degrees becomes (0, 1). Zero returns early, so
// unrotated points pick up no rounding.
Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float radians = degrees * kRadiansPerDegree;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale flattens an axis; mapping back gives 0 there rather than a division by zero.
float unscale(float value, float scale) { return std::fabs(scale) > 1e-12f ? value / scale : 0.0f; }

}  // namespace

// Applies scale, then rotation, then position at each level up to the root. Under a root at (10,
// 0), turned by 90 and scaled by 2, local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        const Vec3 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y, p.z * t->localScale_.z};
        p = rotateZ(scaled, t->localRotation_) + t->localPosition_;
    }
    return p;
}

// Recurses to the root first, then undoes each level in reverse order: position, rotation, scale.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = rotateZ(inParent - localPosition_, -localRotation_);
    return {unscale(unrotated.x, localScale_.x), unscale(unrotated.y, localScale_.y),
            unscale(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    float degrees = 0.0f;
    for (const Transform* t = this; t != nullptr; t = t->parent_) degrees += t->localRotation_;
    return degrees;
}

void Transform::setRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ != nullptr ? parent_->rotation() : 0.0f);
}

// Multiplies per axis and leaves rotation out, so under a turned parent with uneven scale the
// result is an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s{1.0f, 1.0f, 1.0f};
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::translate(Vec3 delta, Space relativeTo) {
    const Vec3 worldDelta = relativeTo == Space::self ? rotateZ(delta, rotation()) : delta;
    setPosition(position() + worldDelta);
}

Vec3 Transform::right() const { return rotateZ({1.0f, 0.0f, 0.0f}, rotation()); }

Vec3 Transform::up() const { return rotateZ({0.0f, 1.0f, 0.0f}, rotation()); }

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

void Transform::detachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent != nullptr) {
        if (&parent->gameObject().scene() != &owner_->scene()) {
            log::error("setParent: \"" + owner_->name() + "\" and \"" + parent->gameObject().name() +
                       "\" are in different scenes");
            return false;
        }
        // A cycle would leave the loops that climb parent_ without an end.
        if (parent == this || parent->isChildOf(*this)) {
            log::error("setParent: \"" + parent->gameObject().name() + "\" lies inside \"" + owner_->name() +
                       "\"; refused");
            return false;
        }
    }
    // Read before the links change, since all three are composed through the old parent chain.
    const Vec3 worldPosition = position();
    const float worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    detachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);

    if (worldPositionStays) {
        setRotation(worldRotation);
        const Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3{1.0f, 1.0f, 1.0f};
        // World scale 4 under a parent scale of 2 stores 2. A flattened parent axis allows no
        // quotient, so the old local value stays.
        localScale_ = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : localScale_.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : localScale_.y,
                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : localScale_.z};
        setPosition(worldPosition);
    }
    owner_->refreshActive();
    return true;
}

// Takes the first match in sibling order at each level and does not go back: with two children
// named Panel, a Text found under the second alone gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : at->children_)
            if (child->gameObject().name() == segment && !child->gameObject().removing_) {
                next = child;
                break;
            }
        if (next == nullptr) return nullptr;
        at = next;
    }
    // An empty path, or one of slashes alone, names no descendant.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

std::size_t Transform::siblingIndex() const {
    if (parent_ != nullptr) {
        const auto& siblings = parent_->children_;
        return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    const auto roots = owner_->scene().rootObjects();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) return;  // root objects keep their creation order
    auto& siblings = parent_->children_;
    // Taken out first, so the index counts among the other siblings: moving A to 1 in A, B, C
    // gives B, A, C. An index past the end puts it last.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const std::size_t at = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

}  // namespace platform
