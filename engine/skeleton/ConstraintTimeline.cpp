/*
 * Sets a constraint's mixes on the skeleton from keys sorted by time. The mixes are interpolated
 * between the two keys around the time, while the IK switches are taken from the earlier key
 * alone. It only sets values; solving the constraint is a separate step.
 */
#include "skeleton/ConstraintTimeline.h"

#include <algorithm>
#include <iterator>

#include "skeleton/Skeleton.h"

namespace engine {

ConstraintTimeline::ConstraintTimeline(Kind kind, int constraint, std::vector<Key> keys)
    : _kind(kind), _constraint(constraint), _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void ConstraintTimeline::apply(Skeleton& skeleton, float time) const {
    const auto index = static_cast<size_t>(_constraint);
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // Also taken when there are no keys at all, so the key before next exists below.
    if (next == _keys.begin()) {
        if (_kind == Kind::IK) {
            skeleton.getIkConstraint(index).setToSetupPose();
        } else {
            skeleton.getTransformConstraint(index).setToSetupPose();
        }
        return;
    }
    const Key& key = *(next - 1);
    const bool last = next == _keys.end();
    // Past the last key both ends are the same key and p is 0, which holds its mixes without
    // dividing by a zero time span.
    const Key& to = last ? key : *next;
    const float p = last ? 0 : key.curve.apply((time - key.time) / (to.time - key.time));
    float mixes[kMixCount];
    for (size_t i = 0; i < kMixCount; ++i) {
        // Mixes 0.2 and 1 at p = 0.25 give 0.4.
        mixes[i] = key.mixes[i] + (to.mixes[i] - key.mixes[i]) * p;
    }
    if (_kind == Kind::IK) {
        IkConstraint& ik = skeleton.getIkConstraint(index);
        ik.setMix(mixes[0]);
        ik.setBendDirection(key.bendDirection);
        ik.setCompress(key.compress);
        ik.setStretch(key.stretch);
        return;
    }
    TransformConstraint& transform = skeleton.getTransformConstraint(index);
    transform.setRotateMix(mixes[0]);
    transform.setTranslateMix(mixes[1]);
    transform.setScaleMix(mixes[2]);
    transform.setShearMix(mixes[3]);
}

}  // namespace engine
