/*
 * Writes a slot's deformed vertex values from keys of offsets sorted by time. The setup values are
 * copied at construction, and each application adds the interpolated offsets to them, so results
 * do not build up from frame to frame.
 */
#include "skeleton/DeformTimeline.h"

#include <algorithm>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAttachment.h"

namespace engine {

DeformTimeline::DeformTimeline(int slot, const SkeletonAttachment& attachment, std::vector<Key> keys)
    : _slot(slot), _attachment(&attachment), _setup(attachment.deformableValues()), _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void DeformTimeline::apply(Skeleton& skeleton, float time) const {
    const auto slot = static_cast<size_t>(_slot);
    const SkeletonAttachment* shown = skeleton.getSlot(slot).getAttachment();
    // With another attachment shown, the slot's deform values are left as they are, since they are
    // not this timeline's to change.
    if (!shown || (shown != _attachment && shown->deformParent != _attachment)) {
        return;
    }
    std::vector<float>& deform = skeleton.deformSlot(slot);
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == _keys.begin()) {
        deform.clear();
        return;
    }
    const Key& key = *(next - 1);
    const bool last = next == _keys.end();
    const Key& to = last ? key : *next;
    const float p = last ? 0 : key.curve.apply((time - key.time) / (to.time - key.time));
    deform.resize(_setup.size());
    for (size_t i = 0; i < _setup.size(); ++i) {
        // Stores whole values, not offsets: setup 10 with offsets 2 and 6 at p = 0.5 gives 14.
        // Offsets shorter than the setup values would be read past their end.
        deform[i] = _setup[i] + key.offsets[i] + (to.offsets[i] - key.offsets[i]) * p;
    }
}

}  // namespace engine
