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
// A bone scaled by -1 along x points half a turn from its rotation.
constexpr float kHalfTurn = 180;
// Below this a length or a determinant counts as zero.
constexpr float kTiny = 1e-5f;
// Relative difference below which a bone's two axes count as equally long and square.
constexpr float kUniformTolerance = 1e-4f;
// Under a bone that stretches unevenly, the elbow's turn is searched over half a turn in
// this many steps, then narrowed by halving.
constexpr int kElbowSearchSteps = 64;
constexpr int kElbowNarrowingSteps = 32;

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

float degreesOf(const Vec2& direction) { return std::atan2(direction.y, direction.x) * kRadiansToDegrees; }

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

void poseFrom(Bone& bone, const Bone::Pose& pose) {
    bone.updateWorldTransform(pose.x, pose.y, pose.rotation, pose.scaleX, pose.scaleY, pose.shearX, pose.shearY);
}

// A bone's local linear part without its rotation: its scale and shear, as the images of the
// local unit axes in its parent's space before the bone turns.
struct Axes {
    Vec2 x;
    Vec2 y;

    explicit Axes(const Bone::Pose& pose)
        : x(Vec2::forAngle(pose.shearX * kDegreesToRadians) * pose.scaleX),
          y(Vec2::forAngle((kYAxisTurn + pose.shearY) * kDegreesToRadians) * pose.scaleY) {}

    Vec2 apply(const Vec2& p) const { return x * p.x + y * p.y; }
    float determinant() const { return x.cross(y); }
    // Lengths are kept in every direction, up to one factor, so triangles keep their angles.
    bool isUniform() const {
        const float scale = std::max(x.lengthSquared(), y.lengthSquared());
        return std::fabs(x.lengthSquared() - y.lengthSquared()) <= kUniformTolerance * scale &&
               std::fabs(x.dot(y)) <= kUniformTolerance * scale;
    }
};

// The chain as the parent bone holds it, in the parent bone's own space: the child's origin
// (the elbow) and the child's length along a unit direction from there.
struct Chain {
    Vec2 elbow;
    float lower;

    // Straight: the lower link goes on along the line from the parent's origin to the elbow.
    Vec2 straight() const {
        const float upper = elbow.length();
        return upper > kTiny ? elbow / upper : Vec2(1, 0);
    }
    Vec2 tip(float turn) const { return elbow + straight().rotate(Vec2::forAngle(turn)) * lower; }
};

// How far the straight chain must stretch along the parent's x axis for its tip to lie at
// the distance: the positive root of |k·along + across| = distance.
float stretchFactor(const Axes& axes, const Chain& chain, float distance) {
    const Vec2 tip = chain.tip(0);
    const Vec2 along = axes.x * tip.x;
    const Vec2 across = axes.y * tip.y;
    const float a = along.lengthSquared();
    if (a <= kTiny) {
        return 1;
    }
    const float b = along.dot(across);
    const float c = across.lengthSquared() - distance * distance;
    return std::max(0.0f, (-b + std::sqrt(std::max(0.0f, b * b - a * c))) / a);
}

// The elbow's turn from straight (radians, toward `side`) that puts the tip at the distance
// from the parent's origin, in the parent's scaled space. A bone that scales evenly keeps the
// triangle's angles (law of cosines). One that does not makes the lower link's reach an
// ellipse around the elbow: the turn is the first crossing of the distance on the way from
// straight to folded. Out of reach the chain comes as near as it can: straight, or folded.
float elbowTurn(const Axes& axes, const Chain& chain, float distance, float side) {
    if (axes.isUniform()) {
        const float scale = axes.x.length();
        const float upper = chain.elbow.length();
        if (scale <= kTiny || upper * chain.lower <= kTiny) {
            return 0;
        }
        const float reach = distance / scale;
        const float cosine = (reach * reach - upper * upper - chain.lower * chain.lower) / (2 * upper * chain.lower);
        return side * std::acos(std::clamp(cosine, -1.0f, 1.0f));
    }
    auto miss = [&](float turn) { return axes.apply(chain.tip(turn)).lengthSquared() - distance * distance; };
    float before = 0;
    float beforeMiss = miss(0);
    float nearest = 0;
    float nearestMiss = std::fabs(beforeMiss);
    for (int step = 1; step <= kElbowSearchSteps; ++step) {
        const float turn = side * kPi * static_cast<float>(step) / kElbowSearchSteps;
        const float turnMiss = miss(turn);
        if ((beforeMiss > 0) != (turnMiss > 0)) {
            float after = turn;
            for (int i = 0; i < kElbowNarrowingSteps; ++i) {
                const float middle = (before + after) / 2;
                if ((miss(middle) > 0) == (beforeMiss > 0)) {
                    before = middle;
                } else {
                    after = middle;
                }
            }
            return (before + after) / 2;
        }
        if (std::fabs(turnMiss) < nearestMiss) {
            nearest = turn;
            nearestMiss = std::fabs(turnMiss);
        }
        before = turn;
        beforeMiss = turnMiss;
    }
    return nearest;
}

}  // namespace

IkConstraint::IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, const Bone& target)
    : _data(&data), _bones(std::move(bones)), _target(&target) {
    setToSetupPose();
}

void IkConstraint::setToSetupPose() {
    _mix = _data->mix;
    _bendDirection = _data->bendDirection;
    _compress = _data->compress;
    _stretch = _data->stretch;
}

void IkConstraint::apply() {
    if (_bones.size() == 1) {
        applyOne(*_bones[0]);
    } else if (_bones.size() == 2) {
        applyTwo(*_bones[0], *_bones[1]);
    }
}

void IkConstraint::applyOne(Bone& bone) const {
    const Bone::Pose pose = bone.getAppliedPose();
    const Vec2 target(_target->getWorldX(), _target->getWorldY());
    Vec2 local;
    if (!toParentSpace(bone, target, &local)) {
        return;
    }
    const Vec2 reach = local - Vec2(pose.x, pose.y);
    const float flip = pose.scaleX < 0 ? kHalfTurn : 0;
    const float aimed = degreesOf(reach) - pose.shearX - flip;
    Bone::Pose solved = pose;
    solved.rotation = pose.rotation + turnBetween(pose.rotation, aimed) * _mix;
    const float length = bone.getData().length * std::fabs(pose.scaleX);
    const float distance = reach.length();
    const bool resize = (_compress && distance < length) || (_stretch && distance > length);
    if (resize && length > kTiny) {
        const float factor = (distance / length - 1) * _mix + 1;
        solved.scaleX *= factor;
        if (_data->uniform) {
            solved.scaleY *= factor;
        }
    }
    poseFrom(bone, solved);
}

// Solved in the parent bone's parent space, where the parent's origin, the elbow and the tip
// make a triangle whose sides are measured through the parent's scale and shear.
void IkConstraint::applyTwo(Bone& parent, Bone& child) const {
    const Bone::Pose parentPose = parent.getAppliedPose();
    const Vec2 target(_target->getWorldX(), _target->getWorldY());
    Vec2 local;
    if (!toParentSpace(parent, target, &local)) {
        poseFrom(child, child.getAppliedPose());
        return;
    }
    const Bone::Pose childPose = child.getAppliedPose();
    const Vec2 reach = local - Vec2(parentPose.x, parentPose.y);
    const float distance = reach.length();
    const Chain chain{Vec2(childPose.x, childPose.y), child.getData().length * std::fabs(childPose.scaleX)};
    Bone::Pose solvedParent = parentPose;
    Axes axes(parentPose);
    float turn = 0;
    if (_stretch && axes.apply(chain.tip(0)).length() < distance) {
        solvedParent.scaleX *= (stretchFactor(axes, chain, distance) - 1) * _mix + 1;
        axes = Axes(solvedParent);
    } else {
        const float side = axes.determinant() < 0 ? -_bendDirection : _bendDirection;
        turn = elbowTurn(axes, chain, distance, side);
    }
    const Vec2 lowerDirection = chain.straight().rotate(Vec2::forAngle(turn));
    const float parentAimed = degreesOf(reach) - degreesOf(axes.apply(chain.tip(turn)));
    const float childFlip = childPose.scaleX < 0 ? kHalfTurn : 0;
    const float childAimed = degreesOf(lowerDirection) - childPose.shearX - childFlip;
    solvedParent.rotation = parentPose.rotation + turnBetween(parentPose.rotation, parentAimed) * _mix;
    Bone::Pose solvedChild = childPose;
    solvedChild.rotation = childPose.rotation + turnBetween(childPose.rotation, childAimed) * _mix;
    poseFrom(parent, solvedParent);
    poseFrom(child, solvedChild);
}

}  // namespace engine
