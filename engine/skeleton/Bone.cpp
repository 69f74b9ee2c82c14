#include "skeleton/Bone.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180;
constexpr float kRadiansToDegrees = 180 / 3.14159265358979f;
// The y axis stands a quarter turn after the x axis before shearing.
constexpr float kYAxisTurn = 90;

}  // namespace

Bone::Bone(const BoneData& data, const Bone* parent) : _data(&data), _parent(parent) { setToSetupPose(); }

void Bone::setToSetupPose() {
    _x = _data->x;
    _y = _data->y;
    _rotation = _data->rotation;
    _scaleX = _data->scaleX;
    _scaleY = _data->scaleY;
    _shearX = _data->shearX;
    _shearY = _data->shearY;
}

void Bone::updateWorldTransform() {
    const float xAxis = (_rotation + _shearX) * kDegreesToRadians;
    const float yAxis = (_rotation + kYAxisTurn + _shearY) * kDegreesToRadians;
    const float la = std::cos(xAxis) * _scaleX;
    const float lb = std::cos(yAxis) * _scaleY;
    const float lc = std::sin(xAxis) * _scaleX;
    const float ld = std::sin(yAxis) * _scaleY;
    if (!_parent) {
        _a = la;
        _b = lb;
        _c = lc;
        _d = ld;
        _worldX = _x;
        _worldY = _y;
        return;
    }
    const Bone& p = *_parent;
    _worldX = p._a * _x + p._b * _y + p._worldX;
    _worldY = p._c * _x + p._d * _y + p._worldY;
    _a = p._a * la + p._b * lc;
    _b = p._a * lb + p._b * ld;
    _c = p._c * la + p._d * lc;
    _d = p._c * lb + p._d * ld;
}

float Bone::getWorldRotation() const { return std::atan2(_c, _a) * kRadiansToDegrees; }

Vec2 Bone::localToWorld(const Vec2& local) const {
    return Vec2(_a * local.x + _b * local.y + _worldX, _c * local.x + _d * local.y + _worldY);
}

}  // namespace engine
