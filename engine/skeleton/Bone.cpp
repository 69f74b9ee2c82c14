#include "skeleton/Bone.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180;
constexpr float kRadiansToDegrees = 180 / 3.14159265358979f;
// The y axis stands a quarter turn after the x axis before shearing.
constexpr float kYAxisTurn = 90;
// Below this a parent axis counts as collapsed.
constexpr float kTiny = 1e-5f;

// Into (-180, 180].
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180) {
        wrapped -= 360;
    } else if (wrapped <= -180) {
        wrapped += 360;
    }
    return wrapped;
}

}  // namespace

Bone::Bone(const BoneData& data, const Bone* parent) : _data(&data), _parent(parent) { setToSetupPose(); }

void Bone::setToSetupPose() {
    _pose = Pose{_data->x, _data->y, _data->rotation, _data->scaleX, _data->scaleY, _data->shearX, _data->shearY};
}

void Bone::poseFromLocal() {
    setWorldFrom(_pose);
    _posedFrom = _pose;
    _parentStampThen = parentStamp();
    _posedFromLocal = true;
}

void Bone::updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                                float shearY) {
    _applied = Pose{x, y, rotation, scaleX, scaleY, shearX, shearY};
    _appliedIsLocal = false;
    _appliedCurrent = true;
    setWorldFrom(_applied);
    _posedFromLocal = false;
}

void Bone::setWorldFrom(const Pose& pose) {
    ++_worldStamp;
    const Linear local = axes(pose.rotation, pose.scaleX, pose.scaleY, pose.shearX, pose.shearY);
    if (!_parent) {
        setLinear(local);
        _worldX = pose.x;
        _worldY = pose.y;
        return;
    }
    const Bone& p = *_parent;
    _worldX = p._a * pose.x + p._b * pose.y + p._worldX;
    _worldY = p._c * pose.x + p._d * pose.y + p._worldY;
    const Linear parent{p._a, p._b, p._c, p._d};
    switch (_data->transformMode) {
        case BoneData::TransformMode::NORMAL:
            setLinear(parent * local);
            break;
        case BoneData::TransformMode::ONLY_TRANSLATION:
            setLinear(local);
            break;
        case BoneData::TransformMode::NO_ROTATION_OR_REFLECTION:
            setLinear(parentScaleWithoutRotation(parent) * local);
            break;
        case BoneData::TransformMode::NO_SCALE:
        case BoneData::TransformMode::NO_SCALE_OR_REFLECTION:
            setLinear(parentRotationWithoutScale(parent, pose.rotation) *
                      axes(0, pose.scaleX, pose.scaleY, pose.shearX, pose.shearY));
            break;
    }
}

// The parent's stretch along its own axes, standing still: R(θ) · diag(sx, sy) · R(−θ), with θ
// the direction of the parent's x axis and sy its area over sx, never negative.
Bone::Linear Bone::parentScaleWithoutRotation(const Linear& parent) {
    const float scaleX = std::sqrt(parent.a * parent.a + parent.c * parent.c);
    if (scaleX <= kTiny) {
        return Linear{0, 0, 0, 0};
    }
    const float scaleY = std::fabs(parent.a * parent.d - parent.b * parent.c) / scaleX;
    const float cosine = parent.a / scaleX;
    const float sine = parent.c / scaleX;
    const Linear turn{cosine, -sine, sine, cosine};
    const Linear back{cosine, sine, -sine, cosine};
    return turn * Linear{scaleX, 0, 0, scaleY} * back;
}

// Unit axes: x along the bone's own direction as the parent turns it, y a quarter turn after
// it, or before it when a mirrored parent still mirrors the bone.
Bone::Linear Bone::parentRotationWithoutScale(const Linear& parent, float rotation) const {
    const float angle = rotation * kDegreesToRadians;
    float x = parent.a * std::cos(angle) + parent.b * std::sin(angle);
    float y = parent.c * std::cos(angle) + parent.d * std::sin(angle);
    const float length = std::sqrt(x * x + y * y);
    if (length > kTiny) {
        x /= length;
        y /= length;
    }
    const bool mirrored =
        _data->transformMode == BoneData::TransformMode::NO_SCALE && parent.a * parent.d - parent.b * parent.c < 0;
    const float side = mirrored ? -1.0f : 1.0f;
    return Linear{x, -y * side, y, x * side};
}

// Unsheared, or sheared alike on both axes, the y axis stands exactly a quarter turn after the
// x axis, so the x axis's sine and cosine give both, and an upright bone's axes come out exact.
Bone::Linear Bone::axes(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    const float xAxis = (rotation + shearX) * kDegreesToRadians;
    // Many bones never turn, and the sine of a zero angle is that zero, sign and all.
    const bool unturned = xAxis == 0;
    const float cosine = unturned ? 1 : std::cos(xAxis);
    const float sine = unturned ? xAxis : std::sin(xAxis);
    if (shearX == shearY) {
        return Linear{cosine * scaleX, -sine * scaleY, sine * scaleX, cosine * scaleY};
    }
    const float yAxis = (rotation + kYAxisTurn + shearY) * kDegreesToRadians;
    return Linear{cosine * scaleX, std::cos(yAxis) * scaleY, sine * scaleX, std::sin(yAxis) * scaleY};
}

void Bone::setLinear(const Linear& m) {
    _a = m.a;
    _b = m.b;
    _c = m.c;
    _d = m.d;
}

void Bone::setWorldTransform(float a, float b, float c, float d, float worldX, float worldY) {
    ++_worldStamp;
    setLinear(Linear{a, b, c, d});
    _worldX = worldX;
    _worldY = worldY;
    _posedFromLocal = false;
    // Reading the applied pose back starts from the one it stood at.
    if (_appliedIsLocal) {
        _applied = _pose;
        _appliedIsLocal = false;
    }
    _appliedCurrent = false;
}

const Bone::Pose& Bone::getAppliedPose() {
    if (!_appliedCurrent) {
        readAppliedPose();
        _appliedCurrent = true;
    }
    return _appliedIsLocal ? _pose : _applied;
}

bool Bone::parentShare(Linear* share) const {
    const Linear parent{_parent->_a, _parent->_b, _parent->_c, _parent->_d};
    switch (_data->transformMode) {
        case BoneData::TransformMode::NORMAL:
            *share = parent;
            break;
        case BoneData::TransformMode::ONLY_TRANSLATION:
            *share = Linear{1, 0, 0, 1};
            break;
        case BoneData::TransformMode::NO_ROTATION_OR_REFLECTION:
            *share = parentScaleWithoutRotation(parent);
            break;
        case BoneData::TransformMode::NO_SCALE:
        case BoneData::TransformMode::NO_SCALE_OR_REFLECTION:
            *share = parentRotationWithoutScale(parent, _applied.rotation);
            break;
    }
    return std::fabs(share->a * share->d - share->b * share->c) > kTiny;
}

// Without a shear along x: the x axis gives rotation and scaleX, the y axis scaleY and shearY.
// A mirrored bone keeps its negative scaleX rather than turning half a turn. Under a parent
// that passes on its rotation but not its scale, the parent's share depends on the rotation
// itself; taking it at the old rotation is exact under a parent that scales uniformly.
void Bone::readAppliedPose() {
    Linear world{_a, _b, _c, _d};
    float x = _worldX;
    float y = _worldY;
    float baseRotation = 0;
    if (_parent) {
        Linear share{1, 0, 0, 1};
        const Linear parent{_parent->_a, _parent->_b, _parent->_c, _parent->_d};
        const float parentDet = parent.a * parent.d - parent.b * parent.c;
        if (!parentShare(&share) || std::fabs(parentDet) <= kTiny) {
            return;
        }
        const float dx = _worldX - _parent->_worldX;
        const float dy = _worldY - _parent->_worldY;
        x = (parent.d * dx - parent.b * dy) / parentDet;
        y = (parent.a * dy - parent.c * dx) / parentDet;
        const float det = share.a * share.d - share.b * share.c;
        world = Linear{share.d / det, -share.b / det, -share.c / det, share.a / det} * world;
        if (_data->transformMode == BoneData::TransformMode::NO_SCALE ||
            _data->transformMode == BoneData::TransformMode::NO_SCALE_OR_REFLECTION) {
            baseRotation = _applied.rotation;
        }
    }
    const float det = world.a * world.d - world.b * world.c;
    float rotation = std::atan2(world.c, world.a) * kRadiansToDegrees;
    float scaleX = std::sqrt(world.a * world.a + world.c * world.c);
    float scaleY = std::sqrt(world.b * world.b + world.d * world.d);
    float yAxis = std::atan2(world.d, world.b) * kRadiansToDegrees;
    if (det < 0) {
        scaleY = -scaleY;
        yAxis += 180;
    }
    if (_pose.scaleX < 0) {
        rotation += 180;
        scaleX = -scaleX;
        scaleY = -scaleY;
        yAxis += 180;
    }
    _applied =
        Pose{x, y, baseRotation + wrapDegrees(rotation), scaleX, scaleY, 0, wrapDegrees(yAxis - rotation - kYAxisTurn)};
}

float Bone::getWorldRotation() const { return std::atan2(_c, _a) * kRadiansToDegrees; }

}  // namespace engine
