/*
 * Evaluates one bone property's keys at a given time and writes the result into the bone's local
 * pose. Sorting at construction is what lets the sampling search by halves; the sampled pair is
 * then combined with the setup values. World transforms are not touched here, so the bone has to
 * be updated afterwards for a change to show.
 */
#include "skeleton/BoneTimeline.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Bone.h"

namespace engine {

namespace {

// The turn from one angle to another the short way round, in (-180, 180]. Keys mostly lie within
// a turn of each other, where the remainder is the difference itself and costs no division.
float shortestTurn(float from, float to) {
    float turn = to - from;
    if (std::fabs(turn) >= 360) {
        turn = std::fmod(turn, 360.0f);
    }
    // Keys at 170 and -170 differ by -340, which becomes a turn of 20 through the half circle.
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    return turn;
}

}  // namespace

BoneTimeline::BoneTimeline(Type type, int bone, std::vector<Key> keys)
    : _type(type), _bone(bone), _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

bool BoneTimeline::sample(float time, float* x, float* y) const {
    if (_keys.empty() || time < _keys.front().time) {
        return false;
    }
    // The first key strictly later than the time, so the one before it exists and, among keys of
    // equal time, is the last. The divisor below is therefore above zero.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& key = *(next - 1);
    if (next == _keys.end()) {
        *x = key.x;
        *y = key.y;
        return true;
    }
    const float p = key.curve.apply((time - key.time) / (next->time - key.time));
    if (_type == Type::ROTATE) {
        *x = key.x + shortestTurn(key.x, next->x) * p;
    } else {
        *x = key.x + (next->x - key.x) * p;
    }
    *y = key.y + (next->y - key.y) * p;
    return true;
}

void BoneTimeline::apply(Bone& bone, float time) const {
    const BoneData& setup = bone.getData();
    float x = 0;
    float y = 0;
    const bool keyed = sample(time, &x, &y);
    switch (_type) {
        case Type::ROTATE:
            bone.setRotation(setup.rotation + (keyed ? x : 0));
            break;
        case Type::TRANSLATE:
            bone.setX(setup.x + (keyed ? x : 0));
            bone.setY(setup.y + (keyed ? y : 0));
            break;
        case Type::SCALE:
            // Before the first key x and y are still 0, which would collapse the bone, so the
            // neutral factor is 1.
            bone.setScaleX(setup.scaleX * (keyed ? x : 1));
            bone.setScaleY(setup.scaleY * (keyed ? y : 1));
            break;
        case Type::SHEAR:
            bone.setShearX(setup.shearX + (keyed ? x : 0));
            bone.setShearY(setup.shearY + (keyed ? y : 0));
            break;
    }
}

}  // namespace engine
