/*
 * Pulls each bone's world matrix toward the target's in a fixed order: rotation, translation,
 * scale, shear. Each step works on local copies that the earlier steps may have changed, and the
 * bone gets the result once, at the end. A mix of 0 skips its step.
 */
#include "skeleton/TransformConstraint.h"

#include <cmath>

#include "base/Vec2.h"
#include "skeleton/Bone.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesToRadians = kPi / 180;
// Below this an axis counts as collapsed.
constexpr float kTiny = 1e-5f;

// Brings an angle into -pi to pi, so that a mix turns the short way round: 270 degrees becomes
// -90. After fmod the angle is less than a full turn either way, so one correction is enough.
float wrapped(float radians) {
    float angle = std::fmod(radians, 2 * kPi);
    if (angle > kPi) {
        angle -= 2 * kPi;
    } else if (angle < -kPi) {
        angle += 2 * kPi;
    }
    return angle;
}

}  // namespace

TransformConstraint::TransformConstraint(const TransformConstraintData& data, std::vector<Bone*> bones,
                                         const Bone& target)
    : _data(&data), _bones(std::move(bones)), _target(&target) {
    setToSetupPose();
}

void TransformConstraint::setToSetupPose() {
    _rotateMix = _data->rotateMix;
    _translateMix = _data->translateMix;
    _scaleMix = _data->scaleMix;
    _shearMix = _data->shearMix;
}

void TransformConstraint::apply() {
    for (Bone* bone : _bones) {
        applyTo(*bone);
    }
}

void TransformConstraint::applyTo(Bone& bone) const {
    const TransformConstraintData& d = *_data;
    const Bone& t = *_target;
    float a = bone.getA();
    float b = bone.getB();
    float c = bone.getC();
    float dd = bone.getD();
    float x = bone.getWorldX();
    float y = bone.getWorldY();
    if (_rotateMix != 0) {
        // With the target at 170 degrees, the bone at -170 and no offset, the difference of 340
        // wraps to -20, and a mix of 0.5 turns the bone by -10.
        const float turn =
            wrapped(std::atan2(t.getC(), t.getA()) - std::atan2(c, a) + d.offsetRotation * kDegreesToRadians) *
            _rotateMix;
        const float cosine = std::cos(turn);
        const float sine = std::sin(turn);
        // The new a and b wait in a2 and b2, as c and dd still need the old ones.
        const float a2 = cosine * a - sine * c;
        const float b2 = cosine * b - sine * dd;
        c = sine * a + cosine * c;
        dd = sine * b + cosine * dd;
        a = a2;
        b = b2;
    }
    if (_translateMix != 0) {
        const Vec2 point = t.localToWorld(Vec2(d.offsetX, d.offsetY));
        x += (point.x - x) * _translateMix;
        y += (point.y - y) * _translateMix;
    }
    if (_scaleMix > 0) {
        const float scaleX = std::sqrt(a * a + c * c);
        // A collapsed axis has no usable direction, and its length is the divisor below.
        if (scaleX > kTiny) {
            const float targetX = std::sqrt(t.getA() * t.getA() + t.getC() * t.getC());
            // Length 2, target 3, no offset and a mix of 0.5 give 2.5 / 2 = 1.25, which makes the
            // axis 2.5 long.
            const float factor = (scaleX + (targetX - scaleX + d.offsetScaleX) * _scaleMix) / scaleX;
            a *= factor;
            c *= factor;
        }
        const float scaleY = std::sqrt(b * b + dd * dd);
        if (scaleY > kTiny) {
            const float targetY = std::sqrt(t.getB() * t.getB() + t.getD() * t.getD());
            const float factor = (scaleY + (targetY - scaleY + d.offsetScaleY) * _scaleMix) / scaleY;
            b *= factor;
            dd *= factor;
        }
    }
    if (_shearMix > 0) {
        const float yAxis = std::atan2(dd, b);
        const float targetShear = std::atan2(t.getD(), t.getB()) - std::atan2(t.getC(), t.getA());
        // Compares the angles between the two axes, target against bone, so a rotation they do not
        // share does not count as shear.
        const float shear = wrapped(targetShear - (yAxis - std::atan2(c, a)));
        const float turned = yAxis + (shear + d.offsetShearY * kDegreesToRadians) * _shearMix;
        // Only the y axis turns; it keeps the length the scale step left it.
        const float length = std::sqrt(b * b + dd * dd);
        b = std::cos(turned) * length;
        dd = std::sin(turned) * length;
    }
    bone.setWorldTransform(a, b, c, dd, x, y);
}

}  // namespace engine
