#include "skeleton/IkConstraint.h"

#include <algorithm>
#include <cmath>

#include "base/Vec2.h"
#include "skeleton/Bone.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesToRadians = kPi / 180;
constexpr float kRadiansToDegrees = 180 / kPi;
constexpr float kYAxisTurn = 90;
// Below this a length or a determinant counts as zero.
constexpr float kTiny = 1e-5f;

// The shorter way from one angle to another, in degrees.
float turnBetween(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    return turn;
}

// A point of skeleton space in the space the bone's local pose is given in: its parent's, or
// skeleton space for a root. False when the parent's transform has collapsed.
bool toParentSpace(const Bone& bone, const Vec2& world, Vec2* local) {
    const Bone* parent = bone.getParent();
    if (!parent) {
        *local = world;
        return true;
    }
    const float det = parent->getA() * parent->getD() - parent->getB() * parent->getC();
    if (std::fabs(det) < kTiny) {
        return false;
    }
    const float dx = world.x - parent->getWorldX();
    const float dy = world.y - parent->getWorldY();
    *local = Vec2((parent->getD() * dx - parent->getB() * dy) / det, (parent->getA() * dy - parent->getC() * dx) / det);
    return true;
}

// The bone's local point (x, y) turned by its scale and shear but not its rotation.
Vec2 unrotated(const Bone& bone, const Vec2& point) {
    const float xAxis = bone.getShearX() * kDegreesToRadians;
    const float yAxis = (kYAxisTurn + bone.getShearY()) * kDegreesToRadians;
    return Vec2(std::cos(xAxis) * bone.getScaleX() * point.x + std::cos(yAxis) * bone.getScaleY() * point.y,
                std::sin(xAxis) * bone.getScaleX() * point.x + std::sin(yAxis) * bone.getScaleY() * point.y);
}

}  // namespace

void IkConstraint::apply() {
    if (_bones.size() == 1) {
        applyOne(*_bones[0]);
    } else if (_bones.size() == 2) {
        applyTwo(*_bones[0], *_bones[1]);
    }
}

void IkConstraint::applyOne(Bone& bone) const {
    const Vec2 target(_target->getWorldX(), _target->getWorldY());
    Vec2 local;
    if (!toParentSpace(bone, target, &local)) {
        bone.updateWorldTransform();
        return;
    }
    const Vec2 reach = local - Vec2(bone.getX(), bone.getY());
    const float aimed = std::atan2(reach.y, reach.x) * kRadiansToDegrees - bone.getShearX();
    const float rotation = bone.getRotation() + turnBetween(bone.getRotation(), aimed) * _data->mix;
    float scaleX = bone.getScaleX();
    float scaleY = bone.getScaleY();
    const float length = bone.getData().length * scaleX;
    const float distance = reach.length();
    const bool resize = (_data->compress && distance < length) || (_data->stretch && distance > length);
    if (resize && length > kTiny) {
        const float factor = (distance / length - 1) * _data->mix + 1;
        scaleX *= factor;
        if (_data->uniform) {
            scaleY *= factor;
        }
    }
    bone.updateWorldTransform(bone.getX(), bone.getY(), rotation, scaleX, scaleY, bone.getShearX(), bone.getShearY());
}

// Solved in the parent bone's parent space: the triangle of the upper link (from the parent to
// the child), the lower link (the child's length) and the distance to the target.
void IkConstraint::applyTwo(Bone& parent, Bone& child) const {
    const Vec2 target(_target->getWorldX(), _target->getWorldY());
    Vec2 local;
    if (!toParentSpace(parent, target, &local)) {
        parent.updateWorldTransform();
        child.updateWorldTransform();
        return;
    }
    const Vec2 reach = local - Vec2(parent.getX(), parent.getY());
    const Vec2 upper = unrotated(parent, Vec2(child.getX(), child.getY()));
    float scaleX = parent.getScaleX();
    float upperLength = upper.length();
    float lowerLength = child.getData().length * std::fabs(child.getScaleX() * parent.getScaleX());
    const float distance = reach.length();
    const float chain = upperLength + lowerLength;
    if (_data->stretch && distance > chain && chain > kTiny) {
        const float factor = (distance / chain - 1) * _data->mix + 1;
        scaleX *= factor;
        upperLength *= factor;
        lowerLength *= factor;
    }
    auto angleOf = [](float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)); };
    const float atParent = upperLength * distance > kTiny
                               ? angleOf((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                                         (2 * upperLength * distance))
                               : 0;
    const float atElbow = upperLength * lowerLength > kTiny
                              ? angleOf((upperLength * upperLength + lowerLength * lowerLength - distance * distance) /
                                        (2 * upperLength * lowerLength))
                              : kPi;
    const float bend = static_cast<float>(_data->bendDirection);
    const float link = std::atan2(reach.y, reach.x) - bend * atParent;
    const float lower = link + bend * (kPi - atElbow);
    const float parentAimed = (link - std::atan2(upper.y, upper.x)) * kRadiansToDegrees;
    const float childAimed = lower * kRadiansToDegrees - parentAimed - parent.getShearX() - child.getShearX();
    const float parentRotation = parent.getRotation() + turnBetween(parent.getRotation(), parentAimed) * _data->mix;
    const float childRotation = child.getRotation() + turnBetween(child.getRotation(), childAimed) * _data->mix;
    parent.updateWorldTransform(parent.getX(), parent.getY(), parentRotation, scaleX, parent.getScaleY(),
                                parent.getShearX(), parent.getShearY());
    child.updateWorldTransform(child.getX(), child.getY(), childRotation, child.getScaleX(), child.getScaleY(),
                               child.getShearX(), child.getShearY());
}

}  // namespace engine
