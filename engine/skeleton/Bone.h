#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "base/Vec2.h"
#include "skeleton/BoneData.h"

namespace engine {

// A bone of a posed skeleton: its local pose and, after updateWorldTransform(), where it
// stands in skeleton space. Angles in degrees, counter-clockwise, y up.
class Bone {
public:
    // Local values, as the bone's own setters take them.
    struct Pose {
        float x = 0;
        float y = 0;
        float rotation = 0;
        float scaleX = 1;
        float scaleY = 1;
        float shearX = 0;
        float shearY = 0;
    };

    // The parent's world transform must be current whenever this bone's is updated.
    Bone(const BoneData& data, const Bone* parent);

    const BoneData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    const Bone* getParent() const { return _parent; }
    // False while the bone belongs to a skin the skeleton does not wear: it is not posed, and
    // what its slots show does not count.
    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }

    float getX() const { return _pose.x; }
    void setX(float x) { _pose.x = x; }
    float getY() const { return _pose.y; }
    void setY(float y) { _pose.y = y; }
    float getRotation() const { return _pose.rotation; }
    void setRotation(float degrees) { _pose.rotation = degrees; }
    float getScaleX() const { return _pose.scaleX; }
    void setScaleX(float scaleX) { _pose.scaleX = scaleX; }
    float getScaleY() const { return _pose.scaleY; }
    void setScaleY(float scaleY) { _pose.scaleY = scaleY; }
    float getShearX() const { return _pose.shearX; }
    void setShearX(float degrees) { _pose.shearX = degrees; }
    float getShearY() const { return _pose.shearY; }
    void setShearY(float degrees) { _pose.shearY = degrees; }

    void setToSetupPose();
    // From the local pose, or from local values a constraint chose in its place; the
    // parent's world transform as it stands now. From the local pose, a world transform made
    // from the same pose (bit for bit) under the same parent's is kept as it is.
    void updateWorldTransform() {
        resetAppliedPose();
        if (!posedAsBefore()) {
            poseFromLocal();
        }
    }
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX, float shearY);

    float getWorldX() const { return _worldX; }
    float getWorldY() const { return _worldY; }
    // The direction of the bone's x axis in skeleton space.
    float getWorldRotation() const;
    // A point of the bone's space in skeleton space.
    Vec2 localToWorld(const Vec2& local) const {
        return Vec2(_a * local.x + _b * local.y + _worldX, _c * local.x + _d * local.y + _worldY);
    }
    // The world transform's linear part: world = (a b; c d) · local + (worldX, worldY).
    float getA() const { return _a; }
    float getB() const { return _b; }
    float getC() const { return _c; }
    float getD() const { return _d; }
    // For constraints that move the bone in skeleton space after its world transform.
    void setWorldTransform(float a, float b, float c, float d, float worldX, float worldY);

    // The local values the world transform stands for: those it was last posed from, or,
    // once a constraint has moved it in skeleton space, those read back from the world
    // transforms of the bone and its parent, so a later constraint starts where it stands.
    const Pose& getAppliedPose();
    // Takes the local pose as the applied one, for a pass that has not posed the bone yet.
    void resetAppliedPose() {
        _appliedIsLocal = true;
        _appliedCurrent = true;
    }

private:
    // A 2 × 2 matrix (a b; c d).
    struct Linear {
        float a;
        float b;
        float c;
        float d;

        Linear operator*(const Linear& o) const {
            return Linear{a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
        }
    };

    static Linear parentScaleWithoutRotation(const Linear& parent);
    Linear parentRotationWithoutScale(const Linear& parent, float rotation) const;
    // The local axes, each scaled and sheared, turned by the rotation in degrees.
    static Linear axes(float rotation, float scaleX, float scaleY, float shearX, float shearY);
    void setLinear(const Linear& m);
    void setWorldFrom(const Pose& pose);
    // Bit for bit, since a turn of -0 and one of 0 may give axes whose zeros differ in sign.
    bool posedAsBefore() const {
        return _posedFromLocal && std::memcmp(&_posedFrom, &_pose, sizeof(Pose)) == 0 &&
               _parentStampThen == parentStamp();
    }
    void poseFromLocal();
    uint64_t parentStamp() const { return _parent ? _parent->_worldStamp : 0; }
    // What of the parent's linear part the bone's own is multiplied by; null when the
    // parent's part has collapsed.
    bool parentShare(Linear* share) const;
    void readAppliedPose();

    const BoneData* _data;
    const Bone* _parent;
    bool _active = true;

    Pose _pose;

    // World = (a b; c d) · local + (worldX, worldY).
    float _a = 1;
    float _b = 0;
    float _c = 0;
    float _d = 1;
    float _worldX = 0;
    float _worldY = 0;

    // Rises at each change of the world transform, so that a child sees whether the world
    // transform it was made under still stands.
    uint64_t _worldStamp = 0;
    // While _posedFromLocal: the local pose the world transform was made from, and the parent's
    // stamp then.
    Pose _posedFrom;
    uint64_t _parentStampThen = 0;
    bool _posedFromLocal = false;

    // The applied pose, unless it is the local pose itself.
    Pose _applied;
    bool _appliedIsLocal = true;
    // False once a constraint has set the world transform since the bone was last posed.
    bool _appliedCurrent = true;
};

}  // namespace engine
